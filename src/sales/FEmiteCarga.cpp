/*
 * Base form for load prints: an in-memory record holds company and load, and the print button
 * drives the subclass's steps in a fixed order. Prepara creates the data module, the record is
 * checked, ConsultaCarga opens the load's rows and Imprime prints them. Any step can end the click
 * by throwing ui::Abort, and only a full run clears the record and shows the done message.
 */
#include "FEmiteCarga.h"

#include "comum/U_Acesso.h"
#include "masterdata/U_DMCadastro.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QProgressBar>

TF_EmiteCarga::TF_EmiteCarga(const Textos& Textos, QWidget* parent)
    : TF_CadastroPadrao(parent), m_textos(Textos)
{
    setWindowTitle(Textos.Titulo);
    CdsLocal.addField("COD_CARGA", data::FieldType::Integer)
        .setDisplayLabel(QStringLiteral("Código da cargar"));
    CdsLocal.addField("COD_EMP", data::FieldType::Integer)
        .setDisplayLabel(QStringLiteral("Código da empresa"));

    auto* campos = bind(CdsLocal);
    m_local = campos->dataSource();
    // Off until the base set-up has run: the record is the form's own, not a list to refresh.
    m_local->setEnabled(false);
    edtCodEmp = campos->addEdit("COD_EMP", QStringLiteral("Cód. Empresa"));
    cbbEmpresa = campos->addLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL",
                                   QStringLiteral("Nome da empresa"));
    edtCodCarga = campos->addEdit("COD_CARGA", QStringLiteral("Código da carga"));
    btnImprimir = new ui::BitBtn(QStringLiteral("&Imprimir"), campos);
    campos->addRow({}, btnImprimir);
    ProgressBar1 = new QProgressBar(campos);
    ProgressBar1->setVisible(false);
    campos->addRow({}, ProgressBar1);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });

    // No navigator buttons and no list tab: the record is never posted or browsed.
    DBNavigator1->setVisibleButtons({});
    PageControl1->setTabText(PageControl1->indexOf(Cadastro), Textos.Aba);
    PageControl1->setTabVisible(PageControl1->indexOf(Consulta), false);
    setFixedSize(580, 360);
}

TF_EmiteCarga::~TF_EmiteCarga() = default;

void TF_EmiteCarga::FormShow()
{
    // Created once; later shows reuse the in-memory table.
    if (!CdsLocal.isActive())
        CdsLocal.createDataSet();
    TF_CadastroPadrao::FormShow();
    m_local->setEnabled(true);
    // The company of the session: another one's documents would be printed under this one's codes.
    install(CdsLocal.afterInsert, [this] { CdsLocal.field("COD_EMP").setValue(ControleAcesso.CodEmp); });
    // A pending insert gives the edits a record, and its afterInsert fills the session's company.
    CdsLocal.insert();
}

bool TF_EmiteCarga::FormCloseQuery()
{
    // The record is never saved, so its pending insert is dropped before the base close check.
    CdsLocal.cancel();
    return TF_CadastroPadrao::FormCloseQuery();
}

data::ClientDataSet& TF_EmiteCarga::AbreConsulta(data::ClientDataSet& Sql, const QString& Comando, int CodEmp,
                                                 int CodCarga)
{
    // Closed first so the new statement and parameters take effect on open.
    Sql.close();
    Sql.setCommandText(Comando);
    Sql.params().param("COD_EMP").setValue(CodEmp);
    Sql.params().param("COD_CARGA").setValue(CodCarga);
    Sql.open();
    Sql.first();
    return Sql;
}

void TF_EmiteCarga::Falha(const QString& Mensagem)
{
    ui::showMessage(Mensagem);
    // Abort ends btnImprimirClick at the caller, before the record resets and the done message.
    throw ui::Abort();
}

void TF_EmiteCarga::btnImprimirClick()
{
    // Hides the progress bar however the click ends, by return, Abort or another exception.
    struct Esconde
    {
        QProgressBar* barra;
        ~Esconde() { barra->setVisible(false); }
    } esconde{ProgressBar1};

    // Runs before the checks so ConsultaCarga finds its data module.
    Prepara();
    ValidaCampoObrigatorio(CdsLocal, "COD_EMP", QStringLiteral("Por favor!!! Selecione uma empresa."));
    ValidaCampoObrigatorio(CdsLocal, "COD_CARGA", QStringLiteral("Por favor!!! Digite o nº de uma carga."));
    const int empresa = int(CdsLocal.field("COD_EMP").asInteger());
    const int carga = int(CdsLocal.field("COD_CARGA").asInteger());
    if (empresa != ControleAcesso.CodEmp) {
        ui::showMessage(QStringLiteral("Só é possível imprimir documentos da empresa em uso."));
        CdsLocal.field("COD_EMP").focusControl();
        throw ui::Abort();
    }

    data::ClientDataSet& linhas = ConsultaCarga(empresa, carga);
    if (linhas.isEmpty()) {
        ui::showMessage(m_textos.Nenhum);
        edtCodCarga->setFocus();
        throw ui::Abort();
    }
    Imprime(linhas, empresa, carga);

    // A fresh record for the next load; afterInsert fills the company again.
    CdsLocal.cancel();
    CdsLocal.insert();
    ui::showMessage(m_textos.Concluido);
}
