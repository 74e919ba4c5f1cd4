/*
 * Builds the city form over DMCadastro's city dataset. The state is offered twice from the UF
 * dataset, once as code and name and once as name alone, and both controls are bound to COD_UF. On
 * show, afterInsert takes the code from NovoCodigo and beforePost requires the state and the name.
 * A TPesquisaLista searches the list by code or name.
 */
#include "FCidade.h"

#include "U_DMCadastro.h"

TF_Cidade::TF_Cidade(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Cidades]");
    data::ClientDataSet& cidade = DMCadastro->CdsCidade;
    auto* campos = bind(cidade);
    data::DataSource* estados = source(DMCadastro->CdsUf);
    edtCodigo = campos->addEdit("COD_CIDADE", "Código").readOnly();
    edtNome = campos->addEdit("DES_NOME", "Nome da Cidade");
    cbxUF = campos->addLookup("COD_UF", estados, "COD_UF", "COD_UF;DES_NOM", "UF");
    cbxEstado = campos->addLookup("COD_UF", estados, "COD_UF", "DES_NOM", "Nome do Estado");
    edtDistancia = campos->addEdit("VLR_DISTANCIA_CAPITAL", "Distância da Capital (Km)");
    edtPopulacao = campos->addEdit("VLR_POPULACAO", "Quant. população ");
    edtIBGE = campos->addEdit("COD_IBGE", "Código IBGE");
    listColumns({"COD_CIDADE", "DES_NOME", "COD_UF", "COD_IBGE"});
    Pesquisa = new TPesquisaLista(Consulta, cidade, "Digite os para a consulta", {"&Código ", "&Nome cidade"},
                                  "COD_CIDADE", "DES_NOME");
}

void TF_Cidade::FormShow()
{
    data::ClientDataSet& cidade = DMCadastro->CdsCidade;
    install(cidade.afterInsert, [this, &cidade] {
        try {
            // If NovoCodigo throws, the row is cancelled first and the same exception is rethrown,
            // so the caller still sees the failure.
            cidade.field("COD_CIDADE").setValue(NovoCodigo(1, "COD_CIDADE"));
        } catch (...) {
            cidade.cancel(); // no new city without its code
            throw;
        }
    });
    install(cidade.beforePost, [this, &cidade] {
        // The state is checked before the name.
        ValidaCampoObrigatorio(cidade, "COD_UF", "Por favor!!!\rSelecione o estado do cliente");
        ValidaCampoObrigatorio(cidade, "DES_NOME", "Por favor!!!\rDigite a nome da cidade");
    });
    TF_CadastroPadrao::FormShow();
}
