#pragma once

// A supplier's invoice typed from its document: the header values as printed, each item with its
// quantity, price and tax rates (the item's taxes, freight and expense shares and unit cost computed
// at its post), the totals checked against the typed ones, and the installments payable. "Gravar
// Entrada" (or F7) writes items, header and installments together; the database puts the units into
// stock and the cost on the product. The lot-controlled twin (FEntradaNotaFiscalLote) is this form
// with a lot number per item.
//
//   ShowEntradaNotaFiscal();   // a new entry, modal; the form is freed when it closes
//
// Nothing of an entry reaches the database before the save, whatever hook the module carries: while
// the form is open the header, item and installment datasets write nothing at a post and keep a
// refused row pending.

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Value.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"

class QGroupBox;
class QLabel;

class TF_EntradaNotaFiscal : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_EntradaNotaFiscal(QWidget* parent = nullptr) : TF_EntradaNotaFiscal(false, parent) {}
    ~TF_EntradaNotaFiscal() override;

    // group "Geral"
    ui::DBEdit* edtNotaFiscal;
    ui::DBEdit* edtSerie;
    ui::DBEdit* edtDataEmissao;
    ui::DBEdit* edtPedido;
    ui::DBEdit* edtChave;
    ui::DBEdit* edtBaseIcms;
    ui::DBEdit* edtIcms;
    ui::DBEdit* edtBaseSt;
    ui::DBEdit* edtIcmsSt;
    ui::DBEdit* edtTotalProdutos;
    ui::DBEdit* edtFrete;
    ui::DBEdit* edtSeguro;
    ui::DBEdit* edtDesconto;
    ui::DBEdit* edtOutrasDespesas;
    ui::DBEdit* edtIpi;
    ui::DBEdit* edtTotalNota;
    // group "Frete ref. a NF"
    ui::DBRadioGroup* rdgTipoFrete;
    ui::DBEdit* edtFreteFob;
    // group "  Conta Gerencial  "
    ui::BitBtn* SpdBttnBuscaConta;
    ui::Edit* edtCodConta; // hidden
    ui::Edit* edtDesConta;
    // groups "&Empresa ", "&Tipo entrada", "&Comprador ", "&Fornecedor "
    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBLookupComboBox* cbxUfEmpresa; // hidden
    ui::DBEdit* edtTipoEntrada;
    ui::DBLookupComboBox* cbxTipoEntrada;
    ui::DBEdit* edtComprador;
    ui::DBLookupComboBox* cbxComprador;
    ui::DBEdit* edtFornecedor;
    ui::DBLookupComboBox* cbxFornecedor;
    ui::DBLookupComboBox* cbxUfFornecedor;
    ui::DBLookupComboBox* cbxCondPagamento;
    // items, installments
    ui::DBGrid* DBGrid1;
    QLabel* lblConsultaProduto;
    QGroupBox* grpVencimentos;
    ui::DBGrid* DBGrid2;
    ui::DBEdit* edtObsTitulo;
    // bottom panel
    ui::Edit* edtTotSubst;
    ui::Edit* edtTotBaseCalculo;
    ui::Edit* edtTotIpi;
    ui::Edit* edtTotMercadorias;
    ui::Edit* edtTotIcms;
    ui::Edit* edtTotGeral;
    ui::BitBtn* btnSalvar;
    ui::BitBtn* btnCancelar;
    ui::BitBtn* btnTotalizar;

    // The opener's step: the form's dataset handlers, then the header opened with a new entry.
    void Prepara();

    void btnSalvarClick();
    void btnCancelarClick();
    void btnTotalizarClick();
    void DBGrid1Enter();
    void DBGrid1ColEnter();
    void DBGrid1KeyPress(QKeyEvent* Key);
    void DBGrid1KeyUp(QKeyEvent* Key);
    void DBGrid1EditButtonClick();
    void DBGrid2ColEnter();
    void DBGrid2KeyPress(QKeyEvent* Key);
    void SpdBttnBuscaContaClick();

    void NotaCabEntAfterInsert();
    void NotaCabEntBeforePost();
    void NotaItensEntAfterInsert();
    void NotaItensEntBeforePost();
    void ContaPagarAfterInsert();
    void ContaPagarBeforePost();

protected:
    TF_EntradaNotaFiscal(bool Lote, QWidget* parent);
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Key) override;
    void FormClose() override;

    bool Lote() const { return m_lote; }
    data::ClientDataSet& Cabecalho() const;
    data::ClientDataSet& Itens() const;
    data::ClientDataSet& Parcelas() const;

private:
    void MontaCabecalho();
    void MontaGrades();
    void MontaRodape();
    // The header's CFOP from its entry type and the two states.
    void CalculaCfop();
    void CompletaProduto(data::Field& Codigo);
    // A row refused before its post: the message, the focus on the field, a silent abort.
    [[noreturn]] void RecusaLinha(const QString& Mensagem, data::Field& Campo);
    void ConfereItemRepetido();
    // A pending row settled: a new one the user typed nothing into (no value in Campos) dropped,
    // any other posted.
    static void Liquida(data::DataSet& Ds, const QStringList& Campos);
    // Whether the user is in the grid (a column its rows were read again into is not entered).
    static bool ComFoco(const ui::DBGrid* Grade);
    void Totaliza();
    void ConfereTotais();
    void FechaEntrada();

    bool m_lote;
    bool m_buscandoProduto = false;
    ui::FieldPanel* m_painel; // ScrollBox1's panel, of the header
    data::DataSource* dsCabecalho;
    data::DataSource* dsItens;
    data::DataSource* dsParcelas;
};

// The CFOP of an entry type, within the company's state (Estadual) or across states; empty when the
// type does not exist.
QString CfopPorTipoEntrada(const db::Value& TipoEntrada, bool Estadual);

// Opens a new entry without lots, modally.
void ShowEntradaNotaFiscal();
