#pragma once

// Products: on four tabs the product's identity with its supplier, line and situation and the
// picture the mobile sales system shows; its fiscal data and measures; its warehouse address and
// kind; the label data. Codes are counted, or typed when the company types product codes. The list
// is searched by code, description, supplier's code or complementary description, and a product
// can be copied (with its packages and tax rows) under a new code.

#include "FPesquisaLista.h"
#include "comum/forms/FCadastroPadrao.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Image.h"

class QTabWidget;

class TF_Produto : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_Produto(QWidget* parent = nullptr);

    QTabWidget* pgcProduto;
    ui::FieldPanel* tbsGeral;
    ui::FieldPanel* tbsMedidasFiscal;
    ui::FieldPanel* tbsEnderecamento;
    ui::FieldPanel* tbsEtiqueta;

    // "&Geral"
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtComplemento;
    ui::DBEdit* edtCodProdForn;
    ui::FieldPanel* grpFornecedor;
    ui::DBEdit* edtFornecedor;
    ui::DBLookupComboBox* cbxFornecedor;
    ui::FieldPanel* grpLinha;
    ui::DBEdit* edtLinha;
    ui::DBLookupComboBox* cbxLinha;
    ui::FieldPanel* grpSituacao;
    ui::DBEdit* edtSituacao;
    ui::DBLookupComboBox* cbxSituacao;
    ui::Image* imgProduto;
    ui::BitBtn* btnCarregarImagem;
    // "&Medidas/Fiscal"
    ui::DBEdit* edtNcm;
    ui::DBEdit* edtCodBarra;
    ui::DBEdit* edtIpi;
    ui::DBRadioGroup* rdgLote;
    ui::DBRadioGroup* rdgOrigem;
    ui::DBRadioGroup* rdgIsento;
    ui::DBRadioGroup* rdgCestaBasica;
    ui::DBEdit* edtQtdUndCx;
    ui::DBEdit* edtPesoUnitario;
    ui::DBEdit* edtCubagem;
    // "&Endereçamento/Outros"
    ui::DBEdit* edtRua;
    ui::DBEdit* edtBloco;
    ui::DBEdit* edtNivel;
    ui::DBMemo* mmoInfTecnica;
    ui::DBRadioGroup* rdgTipoProduto;
    ui::DBRadioGroup* rdgEnviarMobile;
    ui::DBEdit* edtEstoqueIdeal;
    // "Inf. Etiqueta/RHP"
    ui::DBEdit* edtNumCirurgico;
    ui::DBEdit* edtComprimentoFio;
    ui::DBEdit* edtCurvaturaAgulha;
    ui::DBEdit* edtComprimentoAgulha;
    ui::DBEdit* edtCor;
    ui::DBEdit* edtCaminhoImagem;
    ui::BitBtn* btnCaminhoImagem;
    ui::DBEdit* edtCaminhoAgulha;
    ui::BitBtn* btnCaminhoAgulha;
    ui::DBEdit* edtRangeFio;
    ui::DBEdit* edtRangeResistencia;
    ui::DBEdit* edtRangeEncastoamento;
    // list tab and menus
    TPesquisaLista* Pesquisa;
    ui::BitBtn* btnCopiar;
    QMenu* mnuAuxiliares;
    QMenu* mnuListagem;

    void btnCarregarImagemClick();
    void CarregarCaminho(const QString& Campo);
    void btnCopiarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void CriaGeral();
    void CriaMedidasFiscal();
    void CriaEnderecamento();
    void CriaEtiqueta();
    void CriaConsulta();
    // What follows the product list: its picture, the copy button.
    void MostraProduto();
    void ChecaAntesGravar();
    data::DataSource* m_produtos;
};

// A product code, typed or counted, must leave room for its package digit in COD_PROD_EMB: codes
// run from 1 to 214 748 363.
inline constexpr qint64 MaiorCodigoProduto = 214748363;
// The message refusing a product code outside that range (naming it), or an empty text.
QString ErroCodigoProduto(qint64 Codigo);
