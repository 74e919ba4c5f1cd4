/*
 * Builds the equipment form on the shared equipment list: the company pair, a read-only code, the
 * description and the purchase details. A new row gets company 1 and today's date in
 * DATA_CADASTRO, a column with no edit on the form, before the base insert step; the base save
 * step runs before each post.
 */
#include "FEquipamento.h"

#include "CampoEmpresa.h"
#include "U_DMCadastro.h"

#include <QDate>

TF_Equipamento::TF_Equipamento(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Cadastro de Equipamento");
    auto* campos = bind(DMCadastro->cdsEquipamento);
    // Both show the equipment's own company.
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));
    edtCodigo = campos->addEdit("COD_EQUIPAMENTO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DESCRICAO", "Descrição").tag(1);
    edtCodBarra = campos->addEdit("COD_BARRA", "Código de Barras");
    edtNumSerie = campos->addEdit("NUM_SERIE", "Número de Série");
    edtRefAcessorio = campos->addEdit("REF_ACESSORIO", "Referência Acessório");
    edtNfCompra = campos->addEdit("NF_COMPRA", "Núm. NF de Compra");
    edtValorCompra = campos->addEdit("VL_COMPRA", "Valor de Compra");
    edtDataCompra = campos->addEdit("DATA_COMPRA", "Data da Compra");
    // Code and description get their own captions here; the other four columns come through
    // listColumns.
    DBGrdConsulta->addColumn("COD_EQUIPAMENTO", "Cód. Equip.");
    DBGrdConsulta->addColumn("DESCRICAO", "Descrição");
    listColumns({"NUM_SERIE", "COD_BARRA", "DATA_COMPRA", "VL_COMPRA"});
}

void TF_Equipamento::FormShow()
{
    data::ClientDataSet& equipamentos = DMCadastro->cdsEquipamento;
    install(equipamentos.afterInsert, [this, &equipamentos] {
        equipamentos.field("COD_EMP").setValue(1);
        equipamentos.field("DATA_CADASTRO").setValue(QDate::currentDate());
        CadastroAposInserir();
    });
    install(equipamentos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
