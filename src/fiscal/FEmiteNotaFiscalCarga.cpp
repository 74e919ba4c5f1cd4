#include "FEmiteNotaFiscalCarga.h"

#include "comum/reports/AcoesRelatorio.h"
#include "sales/U_DMVenda.h"

#include <QProgressBar>

TF_EmiteNotaFiscalCarga::TF_EmiteNotaFiscalCarga(QWidget* parent)
    : TF_EmiteCarga(
          {QStringLiteral("Z.V.K.- [Emite nota fiscal por carga]"), QStringLiteral("Emitir nota fiscal"),
           QStringLiteral(
               "Nao foi gerada notas fiscais para esta carga!!!\rPor favor digite uma outra carga."),
           QStringLiteral("Notas já foram enviadas para impressão.")},
          parent)
{}

void TF_EmiteNotaFiscalCarga::Prepara()
{
    CriaDMVenda();
}

data::ClientDataSet& TF_EmiteNotaFiscalCarga::ConsultaCarga(int CodEmp, int CodCarga)
{
    return AbreConsulta(DMVenda->cdsSQL,
                        "SELECT * FROM NOTA_CAB WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA AND "
                        "COD_SERIE <> 'OC' ORDER BY COD_NOTA_FISCAL, COD_SERIE",
                        CodEmp, CodCarga);
}

// An invoice that fails stops the run with its message: the done message follows only when every
// invoice was sent.
void TF_EmiteNotaFiscalCarga::Imprime(data::ClientDataSet& Linhas, int, int)
{
    // The rows are read first: printing runs statements of its own through the same scratch dataset.
    QList<std::tuple<int, int, QString>> notas;
    for (Linhas.first(); !Linhas.eof(); Linhas.next())
        notas.append({int(Linhas.field("COD_EMP").asInteger()),
                      int(Linhas.field("COD_NOTA_FISCAL").asInteger()),
                      Linhas.field("COD_SERIE").asString()});
    ProgressBar1->setRange(0, int(notas.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const TMantemModuloRelatorio modulo; // one report module for the run, not one an invoice
    for (const auto& [empresa, numero, serie] : notas) {
        DMVenda->ImprimeNotaFiscal(empresa, numero, serie);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
}
