/*
 * Reads one NF-e or NFC-e document from DMCadastro's client datasets into rows keyed by field
 * name, and turns it into a request file. LeDadosNfe opens the header dataset first, and reads the
 * items, carrier and duplicates only when a header row exists. GeraArquivoRequisicao passes that
 * data through MontaRequisicao and BytesRequisicao, then hands the bytes to EntregaRequisicao. A
 * counter shared by every TLeituraNfePreparada decides when DMCadastro's five statements are
 * switched to stay prepared, and when they are switched back.
 */
#include "ArquivoNfe.h"

#include "EnvioEletronico.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/text/Error.h"
#include "platform/ui/Dialogs.h"

namespace {

// The dataset is closed first so that the new parameter values take effect on open. The company is
// always 1. The carrier and duplicate readings pass an empty type, so their TPDOCF parameter is
// not touched.
void Abre(data::ClientDataSet& Cds, int Numero, const QString& Serie, const QString& Tipo)
{
    Cds.close();
    Cds.params().param("COD_EMP").setValue(1);
    Cds.params().param("COD_NF").setValue(Numero);
    Cds.params().param("COD_SERIE").setValue(Serie);
    if (!Tipo.isEmpty())
        Cds.params().param("TPDOCF").setValue(Tipo);
    Cds.open();
}

// Copies every field of each row into a map keyed by field name, and leaves the cursor at eof.
QList<LinhaNfe> Linhas(data::ClientDataSet& Cds)
{
    QList<LinhaNfe> linhas;
    for (Cds.first(); !Cds.eof(); Cds.next()) {
        LinhaNfe linha;
        for (const data::Field* f : Cds.fields())
            linha.insert(f->name(), f->value());
        linhas.append(linha);
    }
    return linhas;
}

// Reads all rows and keeps the first; a dataset with no rows gives nullopt.
std::optional<LinhaNfe> Primeira(data::ClientDataSet& Cds)
{
    const QList<LinhaNfe> linhas = Linhas(Cds);
    return linhas.isEmpty() ? std::nullopt : std::optional<LinhaNfe>(linhas.first());
}

int leiturasPreparadas = 0; // TLeituraNfePreparada living

// The module of the moment: one made again after the scope began never had its statements kept.
void MantemPreparadas(bool Sim)
{
    // With no module there are no statements to switch, so the counter still moves but nothing
    // else happens.
    if (!DMCadastro)
        return;
    TDMCadastro& c = *DMCadastro;
    for (data::SqlDataSet* sds :
         {&c.sdsEmpresa1, &c.SqlDsNfe, &c.SQLDsNfeItens, &c.SqlDsNfeTransp, &c.SqlDsCobrDup})
        sds->setKeepPrepared(Sim);
}

} // namespace

// Only the first living instance turns keeping on; nested ones only count.
TLeituraNfePreparada::TLeituraNfePreparada()
{
    if (leiturasPreparadas++ == 0)
        MantemPreparadas(true);
}

// Only the last instance to end turns keeping off.
TLeituraNfePreparada::~TLeituraNfePreparada()
{
    if (--leiturasPreparadas == 0)
        MantemPreparadas(false);
}

DadosNfe LeDadosNfe(TDMCadastro& Cadastro, TipoRequisicao Tipo, int Numero, const QString& Serie)
{
    DadosNfe dados;
    // The switches are copied before any check, so even an empty result carries them.
    const TChavesEmpresa chaves = Cadastro.ChavesEmpresa();
    dados.IMPRIME_CODPRODFORN_DANFE = chaves.IMPRIME_CODPRODFORN_DANFE;
    dados.IMPRIME_DESC_COMPL_NFE = chaves.IMPRIME_DESC_COMPL_NFE;
    // A series longer than the column's two characters names no document.
    if (Serie.size() > 2)
        return dados;
    const QString tipo = Tipo == TipoRequisicao::NFe ? QStringLiteral("NF") : QStringLiteral("CF");
    Abre(Cadastro.CdsNfe, Numero, Serie, tipo);
    dados.Nota = Primeira(Cadastro.CdsNfe);
    // With no header row, Itens, Transportadora and Duplicatas stay empty and their datasets are
    // not opened.
    if (!dados.Nota)
        return dados;
    Abre(Cadastro.CdsNfeitens, Numero, Serie, tipo);
    dados.Itens = Linhas(Cadastro.CdsNfeitens);
    Abre(Cadastro.CdsNfeTransp, Numero, Serie, {});
    dados.Transportadora = Primeira(Cadastro.CdsNfeTransp);
    Abre(Cadastro.cdsCobrDup, Numero, Serie, {});
    dados.Duplicatas = Linhas(Cadastro.cdsCobrDup);
    return dados;
}

bool GeraArquivoRequisicao(TipoRequisicao Tipo, int Numero, const QString& Serie)
{
    const bool nfe = Tipo == TipoRequisicao::NFe;
    QByteArray conteudo;
    try {
        // A refused document surfaces here as RequisicaoRecusada; its message is shown and nothing
        // is delivered.
        conteudo = BytesRequisicao(MontaRequisicao(Tipo, LeDadosNfe(*DMCadastro, Tipo, Numero, Serie)));
    } catch (const RequisicaoRecusada& e) {
        ui::showMessage(e.message());
        return false;
    }
    // The base name is the folder, then 'N', then the number: for example, 45 gives the folder
    // followed by N45.
    const QString base = (nfe ? PastaRequisicaoNFe : PastaRequisicaoNFCe) + u'N' + QString::number(Numero);
    try {
        EntregaRequisicao(base, conteudo);
    } catch (const text::IniFileError& e) {
        ui::messageBox(e.message(), ui::Icon::Error);
        return false;
    }
    ui::showMessage(nfe ? QStringLiteral("Arquivo da Nota Fiscal Gerado com sucesso !")
                        : QStringLiteral("Arquivo do Cupom Fiscal Gerado com sucesso !"));
    return true;
}
