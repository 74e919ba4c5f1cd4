#pragma once

// Purchase entries on the demo database: the modules of the invoicing tests (the program's start-up,
// a logged user of company 1), and the entry module created as its first user creates it (hooked for
// write-through and audit), its header, item and payable datasets writing nothing at a post, as
// while an entry form is open.

#include "FaturamentoTeste.h"

#include "platform/data/Event.h"

#include <QDate>
#include <QStringList>
#include <vector>

class TDMEntrada;

class EntradaTest : public FaturamentoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    TDMEntrada& entrada();

    struct ItemTeste
    {
        int Produto = 26;
        QString Quantidade = "10";
        QString Preco = "10";
        QString Lote{}; // the lot form's items only
    };
    struct ParcelaTeste
    {
        int Numero = 1;
        QDate Vencimento = QDate::currentDate().addDays(30);
        QString Valor = "100";
    };
    struct EntradaTeste
    {
        int Nota = 7001;
        QString Serie = "1";
        int Fornecedor = 5;
        QList<ItemTeste> Itens{};
        QList<ParcelaTeste> Parcelas{};
    };
    // The entry as an entry form leaves it in the module before its save: the header posted with its
    // CFOP and the products total of its items, each item with its computed values, the installments.
    static void Preenche(TDMEntrada& Entrada, bool Lote, const EntradaTeste& Dados);

    // A product's stock and cost, "QTD_EST/VLR_CUE/VLR_CUE_PENULTIMO".
    QString produto(int Produto);
    // A lot's stock ("" when the lot does not exist).
    QString lote(int Produto, const QString& Lote);
    // Audit rows of the action on the provider.
    int auditados(const QString& Acao, const QString& Provider);
    // Entries, entry items and payables stored, "cab/itens/parcelas".
    QString gravados();

private:
    std::vector<data::Guard> m_formulario;
};
