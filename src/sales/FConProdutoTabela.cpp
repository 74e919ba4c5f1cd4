/*
 * Lists the packages of one company's sale table and hands the chosen row back through Filtro. The
 * constructor lays out the columns and the closing keys. showEvent builds the statement from
 * Filtro.CodEmp and Filtro.CodTabelaVenda before the base form shows. aboutToClose copies the
 * current row's package, lot control and lot into Filtro.
 */
#include "FConProdutoTabela.h"

#include "comum/U_Filtro.h"
#include "platform/ui/DBGrid.h"

TF_ConProdutoTabela::TF_ConProdutoTabela(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle(QString::fromUtf8("Z.V.K - [Consulta produto da tabela de preço]"));
    VaziaAteBuscar = true; // closed at once, it hands over nothing
    using enum data::FieldType;
    Coluna("DES_PRODUTO", String, 40, 0, QString::fromUtf8("Descrição produto"));
    Coluna("COD_PROD_EMB", Integer, 0, 0, QString::fromUtf8("Cód. produto"));
    Coluna("DES_EMBALAGEM", String, 10, 0, QString::fromUtf8("Embalagem"));
    Coluna("QTD_A_RETIRAR", Decimal, 0, 3, QString::fromUtf8("Qtd. Retirar"));
    Coluna("QTD_EST", Decimal, 0, 3, QString::fromUtf8("Qtd. Est."));
    Coluna("QTD_RESERVADO", Decimal, 0, 3, QString::fromUtf8("Qtd. Reserv."));
    // The display format groups thousands and keeps two decimals, so 1234.5 shows as 1,234.50.
    Coluna("VLR_PRECO_AVISTA", Decimal, 0, 2, QString::fromUtf8("Preço")).setDisplayFormat("##,#0.00");
    Coluna("PER_DESC", Decimal, 0, 3, QString::fromUtf8("Desc. Max.")).setDisplayFormat("##,#0.00");
    // Hidden but loaded, so aboutToClose can read the lot control of the chosen row.
    Coluna("CONTROLE_POR_LOTE", String, 1, 0, "CONTROLE_POR_LOTE").setVisible(false);
    Coluna("QTDDISPLT", Decimal, 0, 6, QString::fromUtf8("Qtd. Lote"));
    Coluna("NUM_LOTE", String, 20, 0, QString::fromUtf8("Núm. Lote"));
    Coluna("COD_PROD_FORN", String, 20, 0, QString::fromUtf8("Cód. Prod. Fornecedor"));
    Coluna("DESC_COMPLEMENTAR", String, 65, 0, QString::fromUtf8("Desc. Complementar"));
    // Enter and Esc close it, Esc handing the current row back as well.
    dbgrdConsulta->onKeyPress = [this](QKeyEvent* e) {
        // Other keys fall through untouched; these three are marked handled before the form
        // closes.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
            e->accept();
            close();
        }
    };
}

void TF_ConProdutoTabela::showEvent(QShowEvent* event)
{
    // Codes of the program itself, never typed text.
    SdsConsulta.setCommandText("select * from VW_PRODUTO  WHERE COD_EMP = " + QString::number(Filtro.CodEmp) +
                               " AND COD_TABELA_VENDA = " + QString::number(Filtro.CodTabelaVenda));
    // Kept alongside the command so the base form has this company's and table's statement; both
    // are set before handing on to the base showEvent.
    ConsultaInicial = SdsConsulta.commandText();
    TF_ConBasico::showEvent(event);
}

void TF_ConProdutoTabela::aboutToClose()
{
    // With no open result or no rows, Filtro keeps the caller's values.
    if (!cdsConsulta.isActive() || cdsConsulta.isEmpty())
        return;
    // COD_PROD_EMB is the package's code, narrowed to int for Filtro.
    Filtro.CodProduto = int(cdsConsulta.field("COD_PROD_EMB").asInteger());
    Filtro.ControlePorLote = cdsConsulta.field("CONTROLE_POR_LOTE").asString();
    Filtro.NumLote = cdsConsulta.field("NUM_LOTE").asString();
}
