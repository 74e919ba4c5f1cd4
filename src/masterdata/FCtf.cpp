/*
 * Builds the tax-code form on the shared code list: a read-only code, the name, three rate groups
 * of normal and reduced values, the ICMS CSTs, the invoice message, two operation-code groups and
 * the PIS/COFINS and IPI CSTs. Entering either operation-code group filters the shared
 * operation-code list to that group's kinds, and closing the form removes the filter. Showing
 * installs the base insert and save steps on the code list.
 */
#include "FCtf.h"

#include "U_DMCadastro.h"
#include "platform/ui/Events.h"

#include <QLabel>
#include <tuple>

TF_Ctf::TF_Ctf(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro da C.S.T - (Código Situação Tributária)]");
    auto* campos = bind(DMCadastro->CdsCodigoFiscal);
    // Made in the order of the required checks; the invoice message shows under the description.
    edtCodigo = campos->addEdit("COD_CTF", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_SIT_TRIBUTARIA", "&Descrição situação tributária").tag(1);
    ui::FieldPanel* aliquotas = campos->addGroup("Aliquotas");
    // Each call adds a titled subgroup under Aliquotas, with an optional note row on top, and
    // hands the two new edits back through the reference parameters. Only the final-consumer group
    // gets a note; its title differs from the company one only by where the space stands.
    auto aliquota = [&](const QString& grupo, const QString& aliq, const QString& red, ui::DBEdit*& edtAliq,
                        ui::DBEdit*& edtRed, const QString& nota = {}) {
        ui::FieldPanel* g = aliquotas->addGroup(grupo);
        if (!nota.isEmpty())
            g->addRow({}, new QLabel(nota));
        edtAliq = g->addEdit(aliq, "Normal :").tag(1);
        edtRed = g->addEdit(red, "Redução:").tag(1);
    };
    aliquota("Pessoa física ", "ALQ_FISICA", "RED_FISICA", edtAlqFisica, edtRedFisica);
    aliquota("Pessoa jurídica ", "ALQ_JURIDICA", "RED_JURIDICA", edtAlqJuridica, edtRedJuridica);
    aliquota(" Pessoa jurídica", "ALQ_JURIDICA_CONSFINAL", "RED_JURIDICA_CONSFINAL", edtAlqConsFinal,
             edtRedConsFinal, "Quando consumidor final");
    ui::FieldPanel* cstIcms = campos->addGroup("C.S.T. ICMS");
    edtCstNota = cstIcms->addEdit("COD_CTF_NOTA", "Nomal").tag(1);
    edtCstConsFinal = cstIcms->addEdit("COD_CST_CONSFINAL", "Cons. Final").tag(1);
    // Rows added from here go in at position 2, which puts the message right under the code and
    // description; -1 goes back to appending at the end.
    campos->insertRowsAt(2);
    edtMensagem = campos->addEdit("DES_MENSAGEM_NF", "&Mensagem nota fiscal").tag(1);
    campos->insertRowsAt(-1);
    data::DataSource* cfops = source(DMCadastro->CdsCfop);
    grpCfopInter = campos->addGroup("C.F.O.P. &Inter Estadual");
    grpCfopInter->addCodeLookup("COD_CFOP_INTERESTADUAL", cfops, "COD_CFOP", "DES_CFOP", "Código")
        .into(edtCfopInter, cbxCfopInter);
    // The list part of each lookup carries the same required tag as the edits.
    ui::setTag(cbxCfopInter, 1);
    grpCfopEstadual = campos->addGroup("C.F.O.P. &Estadual");
    grpCfopEstadual->addCodeLookup("COD_CFOP_ESTADUAL", cfops, "COD_CFOP", "DES_CFOP", "Código")
        .into(edtCfopEstadual, cbxCfopEstadual);
    ui::setTag(cbxCfopEstadual, 1);
    ui::FieldPanel* outras = campos->addGroup("C.S.T. PIS/COFINS  E  IPI");
    edtCstPisCofins = outras->addEdit("COD_CST_PISCOFINS", "PIS/COFINS").tag(1);
    edtCstIpi = outras->addEdit("COD_CST_IPI", "I P I").tag(1);
    listColumns(
        {"COD_CTF", "DES_SIT_TRIBUTARIA", "COD_CTF_NOTA", "COD_CFOP_ESTADUAL", "COD_CFOP_INTERESTADUAL"});

    // Each group offers only the operation codes of its scope.
    auto filtra = [](const QString& entrada, const QString& saida) {
        // Both lookups read this one shared list, and each call replaces the earlier filter. The
        // last group entered therefore decides what both lookups offer until the other group is
        // entered. For example, entering the state group sets the filter STA_TIP = 'EE' or STA_TIP
        // = 'SE'.
        data::ClientDataSet& lista = DMCadastro->CdsCfop;
        lista.setFilter(" STA_TIP = '" + entrada + "' or  STA_TIP = '" + saida + "'");
        lista.setFiltered(true);
    };
    ui::onEnter(grpCfopInter, [filtra] { filtra("EI", "SI"); });
    ui::onEnter(grpCfopEstadual, [filtra] { filtra("EE", "SE"); });
}

void TF_Ctf::FormShow()
{
    data::ClientDataSet& codigos = DMCadastro->CdsCodigoFiscal;
    install(codigos.afterInsert, [this] { CadastroAposInserir(); });
    install(codigos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

void TF_Ctf::FormClose()
{
    // The base close runs first, and the filter comes off after it.
    TF_CadastroPadrao::FormClose();
    // A later reader of the shared list sees every operation code.
    DMCadastro->CdsCfop.setFiltered(false);
}
