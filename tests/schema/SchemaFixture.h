#pragma once

// A demo database and small writers for the rows the tests build on it.
#include "TestDatabase.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

inline db::Decimal dec(const char* text)
{
    return db::Decimal::parse(QString::fromUtf8(text));
}

class SchemaTest : public ::testing::Test
{
protected:
    TestDatabase db;
    db::Connection& cn = db.connection();

    QString value(const QString& sql, const QList<db::Value>& values = {}) { return db.scalar(sql, values); }

    // The first row of a query, or the output of "execute procedure ...", every value as text.
    QStringList row(const QString& sql, const QList<db::Value>& values = {})
    {
        db::Statement st(cn, sql);
        st.bindAll(values);
        st.execute();
        QStringList out;
        if (st.next())
            for (const db::Value& v : st.row())
                out << v.toString();
        return out;
    }

    // An order of company 1 as the order form stores it: client 2 (Goiânia), seller 1, condition 2,
    // document type 1, sale type 4; the columns the database fills are left out.
    void pedido(int numero, int cliente = 2, const char* frete = "0", const char* descontoComercial = "0")
    {
        cn.execute(
            "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
            "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, COD_TAB_PRECO, VLR_FRETE, VLR_DESCONTO_COMERCIAL) "
            "values (1, :P, :C, 1, 2, current_date, 1, 4, 1, :F, :D)",
            {numero, cliente, dec(frete), dec(descontoComercial)});
    }

    // An item as the order form stores it: `quantidade` packages of the product's package, units and
    // package name from the package.
    void item(int numero, int produto, int embalagem, int quantidade, const char* preco,
              const char* desconto = "0", const char* ipi = "0", const db::Value& lote = {})
    {
        db::Statement pacote(cn, "select QTD_A_RETIRAR, DES_EMBALAGEM from EMBALAGEM where COD_EMP = 1 and "
                                 "COD_PRODUTO = :P and COD_EMBALAGEM = :E");
        pacote.bindAll({produto, embalagem});
        pacote.execute();
        ASSERT_TRUE(pacote.next()) << "no package " << embalagem << " of product " << produto;
        cn.execute(
            "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
            "QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC, PER_IPI, NUM_LOTE, DES_EMBALAGEM, DAT_PEDIDO) "
            "values (1, :P, :PROD, :EMB, :PE, :Q, :U, :PRECO, :DESC, :IPI, :LOTE, :NOME, current_date)",
            {numero, produto, embalagem, produto * 10 + embalagem, quantidade,
             quantidade * pacote.value(0).toInt(), dec(preco), dec(desconto), dec(ipi), lote,
             pacote.value(1)});
    }

    // A document of the order as invoicing stores its header (kind NF, series 01 unless told).
    void nota(int numero, int pedido, const char* tipo = "NF", const char* serie = "01",
              const char* frete = "0", const char* outras = "0", const char* descontoComercial = "0")
    {
        cn.execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, COD_CARGA, "
            "COD_PEDIDO, COD_CLIENTE, COD_TIP_VENDA, COD_CFOP, VLR_FRETE, VLR_OUTRAS_DESP, "
            "VLR_DESCONTO_COMERCIAL) values (1, :N, :S, :T, current_date, 0, :P, 2, 4, '5102', :F, :O, :D)",
            {numero, serie, tipo, pedido, dec(frete), dec(outras), dec(descontoComercial)});
    }

    // One document item: `pacotes` packages at `preco` less `desconto` per package.
    void notaItem(int numero, int produto, int embalagem, const char* pacotes, const char* preco,
                  const char* desconto = "0", const char* ipi = "0", const char* icms = "0",
                  const char* tipo = "NF", const char* serie = "01")
    {
        cn.execute(
            "insert into NOTA_ITENS (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PEDIDO, COD_PRODUTO, "
            "COD_PROD_EMB, QTD_VENDA, VLR_PRC_TABELA, VLR_DESC, VLR_IPI, VLR_ICMS, COD_CFOP, "
            "STA_DEV_CANCEL) values (1, :N, :S, :T, 1, :PROD, :PE, :Q, :PRECO, :DESC, :IPI, :ICMS, '5102', "
            "'N')",
            {numero, serie, tipo, produto, produto * 10 + embalagem, dec(pacotes), dec(preco), dec(desconto),
             dec(ipi), dec(icms)});
    }
};
