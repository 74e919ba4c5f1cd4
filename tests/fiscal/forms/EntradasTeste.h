#pragma once

// The purchase-entry forms on the demo database, on the master-data forms' fixture (the program's
// start-up) with the fiscal actions wired, and the user's hands on an entry form: header values,
// items typed in the grid or found with F3, the management account and the installments.

#include "CadastrosTeste.h"

#include <memory>

class TF_EntradaNotaFiscal;

class EntradasTest : public CadastrosTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new entry form as its opener prepares it, shown and active.
    std::unique_ptr<TF_EntradaNotaFiscal> abreEntrada(bool Lote);

    struct Cabecalho
    {
        QString Nota = "5501", Serie = "1", Fornecedor = "5", Comprador = "1", Tipo = "1";
        QString TotalProdutos = "480,00", BaseIcms = "480,00", Icms = "57,60", TotalNota = "480,00";
        QString Ipi{}, OutrasDespesas{}, Frete{}, FreteFob{};
    };
    // The header values typed into their boxes (an empty text leaves a box alone).
    void digitaCabecalho(TF_EntradaNotaFiscal& Form, const Cabecalho& Dados);

    struct Item
    {
        int Produto = 25;
        bool PelaConsulta = true; // F3 and the lookup, or the code typed
        QString Cfop = "1102", Quantidade = "10", Preco = "48,00", Base = "480,00", Aliquota = "12";
        QString Lote{}, Ipi{}, PrecoInd{}, IcmsRet{};
    };
    // The item typed in the grid (a new item started when none is) and posted by Down.
    void digitaItem(TF_EntradaNotaFiscal& Form, const Item& Dados);
    // A value typed into the current item's cell of the field, which is then left with Tab.
    void digitaCelula(TF_EntradaNotaFiscal& Form, const QString& Campo, const QString& Texto);
    // The management account chosen in its lookup.
    void escolheConta(TF_EntradaNotaFiscal& Form, int Conta);
    // An installment typed into its grid (its document type picked from the list when given) and
    // posted.
    void digitaParcela(TF_EntradaNotaFiscal& Form, const QString& Numero, const QString& Vencimento,
                       const QString& Valor, const QString& TipoDocumento = {});
    // Values of an item as stored in its row (the grid's row), "a|b|c", numbers in their SQL form.
    QString celulas(TF_EntradaNotaFiscal& Form, int Linha, const QString& Campos);
    // "Gravar Entrada": the message it ends with.
    QString grava(TF_EntradaNotaFiscal& Form);

    // A product's QTD_EST.
    QString estoque(int Produto);
    // Entries, entry items and payables stored, "cab/itens/parcelas".
    QString gravados();
};
