#pragma once

// The sales order: a header (sale type, document type, seller, client, payment condition, freight and
// other data) and a grid of items, each priced from the seller's sale table raised by the interest
// of the condition's term, checked (discount, credit, stock, lot), its units reserved at once, and
// the whole order saved in one transaction by "Gravar". The order lookup opens it:
//
//   NovoPedidoVenda(CodEmp, CodPedido);                 // a new order; both empty unless kept
//   AbrePedidoVenda("1", "123", DatCadastro);            // a stored order
//
// The form works on DMVenda's order datasets (CdsPedidoCab with its nested CdsPedidoItem) and installs
// its handlers on them while it lives. The client boxes show DMVenda.cdsConCadCliente standing on
// exactly the order's client.

#include "FPedidoVenda_Reserva.h"
#include "comum/forms/FCadastroPadrao.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Decimal.h"

#include <QHash>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
namespace ui {
class DBText;
}
namespace db {
class Statement;
}

class TF_PedidoVenda : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_PedidoVenda(QWidget* parent = nullptr);
    ~TF_PedidoVenda() override;

    // The form on a stored order (header in edit) or on a new one (header in insert, numbered from
    // the counter): handlers installed, the order read. Then show it.
    void AbreExistente(int CodEmp, int CodPedido);
    void AbreNovo();
    // The order was saved: the form closes without a question.
    bool Gravado() const { return m_gravado; }

    data::DataSource* dsPedidoVendaCabecalho;
    data::DataSource* dsPedidoVendaItens;
    data::DataSource* dsEmpresa;
    data::DataSource* dsTipoVenda;
    data::DataSource* dsTipoDocumento;
    data::DataSource* dsVendedor;
    data::DataSource* dsCliente;
    data::DataSource* dsCondicaodePagamento;
    data::DataSource* dsSituacaoCredito;
    data::DataSource* dsFornecedor;

    QLabel* lblNumeroPedido;
    ui::DBText* dbtNumeroPedido;
    QGroupBox* grpEmpresa;
    ui::DBEdit* edtCodEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    QGroupBox* grpTipoOperacao;
    ui::DBEdit* edtCodTipoVenda;
    ui::DBLookupComboBox* cbxTipoVenda;
    QGroupBox* grpTipoDocumento;
    ui::DBEdit* edtCodTipoDocumento;
    ui::DBLookupComboBox* cbxTipoDocumento;
    QGroupBox* grpVendedor;
    ui::DBEdit* edtCodVendedor;
    ui::DBLookupComboBox* cbxVendedor;
    ui::DBEdit* edtTabVenda;
    QLabel* lblComissao;
    ui::DBEdit* edtComissao;
    QGroupBox* grpCliente;
    ui::DBEdit* edtCodCliente;
    ui::BitBtn* btnBuscaCliente;
    ui::DBLookupComboBox* cbxCliente;
    ui::DBEdit* edtLimiteCredito;
    ui::DBEdit* edtSitCredito;
    ui::DBEdit* edtCnpjCpf;
    QGroupBox* grpCondicao;
    ui::DBEdit* edtCodCondicao;
    ui::DBLookupComboBox* cbxCondicao;
    ui::DBRadioGroup* rdgFrete;
    QGroupBox* grpOutras;
    ui::DBEdit* edtVolume;
    ui::DBEdit* edtRemessa;
    ui::DBEdit* edtEntrega;
    ui::DBEdit* edtPedidoCliente;
    ui::DBText* dbtTotProdutos;
    ui::DBText* dbtDescItens;
    ui::DBText* dbtQtdItens;
    ui::DBText* dbtVlrIpi;
    QLabel* lblTotPedido;
    ui::DBGrid* dbgrdItensPedido;
    ui::DBEdit* edtObservacao;
    ui::DBEdit* edtVlrDesc;
    ui::DBLookupComboBox* cbxTransportadora;
    ui::DBEdit* edtVlrFrete;
    ui::DBEdit* edtVlrOutrasDesp;
    ui::BitBtn* btnSalvar;
    QLabel* lblTeclas;
    QAction* CadastroClientes;
    QAction* CadastroVendedor;
    QAction* Sair;

    // The interest of the condition's term on the sale table's cash prices: 1 when the form is shown,
    // then 1 + PER_JURO / 100 of the current condition's term (1 without one).
    db::Decimal FatorPrazo;

    // Refuses the client's credit situation (header being edited, client with a situation).
    void VerificaSituacaoCredito();
    // The typed product-package code: checked, priced and filled (OnValidate of COD_PROD_EMB).
    void BuscaProdutoTabela(data::Field& Campo);
    // The checks of an item before it is posted, the reservation of its units last.
    void ValidaItemPedido();
    // The discount the price row of the current item allows today.
    db::Decimal DescontoPermitido();
    // The calculated fields of an item row.
    void CalculaItemPedido();
    // "Tot. Pedido:".
    db::Decimal TotalPedido();
    // "Gravar": the open item and the header posted, then header and items applied, the reservations
    // settled, in one transaction; the form closes.
    void btnSalvarClick();
    // F3 in the grid: the sale table's product lookup, then its product priced into the item.
    void ConsultaProduto();
    void btnBuscaClienteClick();

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Key) override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // --- set-up
    void CriaCabecalho(QWidget* Tela);
    void CriaItens(QWidget* Tela);
    void LigaEventos();
    void InstalaEventos();
    void AplicaPresetsCupom();

    // --- header (FPedidoVenda_Cabecalho.cpp)
    struct TCliente
    {
        bool Encontrado = false;
        QString Uf;
        db::Decimal Limite;   // 0 when empty
        db::Value SitCredito; // COD_SIT_CREDITO
        db::Value TipDoc;     // COD_TIP_DOC
        QString Fantasia;
        QString Razao;
    };
    TCliente Cliente() const;
    // The client list on exactly that client (nothing for an empty code).
    void MostraCliente(const db::Value& CodCliente);
    // A client code set in the header: shown, or refused when no client has it.
    void ClienteInformado(data::Field& Campo);
    void LiberaListaClientes();
    void CabecalhoAposInserir();
    void CabecalhoAntesGravar();
    void VerificaObrigatorios();
    void grpVendedorEnter();
    void grpVendedorExit();
    void VerificaComissao();
    void grpTipoDocumentoEnter();
    void grpClienteExit();
    void grpCondicaoEnter();
    void CalculaFatorPrazo();
    bool Editando() const;
    int CodEmp() const;
    int TabelaVenda() const;
    // The sale type's MOVIMENTA_ESTOQUE; nothing when the order names no sale type that exists.
    std::optional<db::Value> MovimentaEstoqueTipo() const;
    bool MoveEstoque();           // the module's rule: the order holds its units
    bool VerificaEstoque() const; // not 'N', negative stock not allowed: free stock checked

    // --- products and prices (FPedidoVenda_Produto.cpp)
    struct TPreco
    {
        int CodProduto = 0;
        int CodEmbalagem = 0;
        db::Value VlrPrecoAvista, PerDesc, DatPromocao, PerDescPromocao, DesEmbalagem, QtdARetirar;
    };
    // The price row of a package in the sale table, by its key; nothing when there is none.
    std::optional<TPreco> LePreco(int Tabela, int CodProduto, int CodEmbalagem);
    const TPreco* PrecoDoItem();
    QString DesProduto(int CodProduto);
    void LeDescricoes();

    // --- items (FPedidoVenda_Itens.cpp)
    void EntraGrade();
    void ColunaGradeEntrada(int Coluna);
    void GradeKeyPress(QKeyEvent* Key);
    void GradeKeyRelease(QKeyEvent* Key);
    void ItemAntesInserir();
    void ItemAposInserir();
    void ItemNovaLinha();
    void ItemAntesEditar();
    void ItemAposGravar();
    void ItemAntesApagar();
    void ItemErroGravar(const std::exception& Erro, data::DataAction& Acao);
    void AtualizaTotal();
    // Sums over the item rows other than the one being edited or inserted.
    template <class F> void OutrasLinhas(F&& f) const;
    // Units each product needs by the rows (the row being posted with its new values when
    // ComLinhaAtual), 0 for every product when the sale type moves no stock.
    QHash<int, qint64> Necessario(bool ComLinhaAtual);
    // The package's units (QTD_A_RETIRAR) of the current item.
    db::Value UnidadesEmbalagem();
    // The refusal of an item the free stock (in units) cannot hold: its quantity emptied.
    [[noreturn]] void RecusaSemEstoque(const db::Decimal& Unidades);
    void VerificaLote();
    void ReservaItem();
    void DesfazReservaItem();

    // --- saving, cancelling and closing (FPedidoVenda_Grava.cpp)
    void CabecalhoAntesCancelar();
    void CabecalhoAposCancelar();
    void CabecalhoAntesAplicar();
    void Grava();
    void VerificaPedidoGravado();
    void AcertaReservas(bool Verifica);
    QString LinhasPedido() const;
    void LeItensGravados();

    TChavesEmpresa m_chaves;
    std::unique_ptr<TReservaPedido> m_reserva;
    QHash<int, qint64> m_retidoGravado; // what the stored order holds, per product
    struct TItemGravado
    {
        int CodProdEmb;
        QString Lote;
        int CodProduto;
        qint64 QtdPedido;
        qint64 QtdVenda;
        db::Decimal Preco;
        db::Decimal Desconto;
        bool operator==(const TItemGravado&) const = default;
    };
    QList<TItemGravado> m_itensLidos; // the stored items as the form read them
    db::Value m_tipoLido;             // the stored order's sale type
    bool m_existente = false;
    QHash<int, qint64> m_antesDoItem; // what the order held of the products the post moved
    int m_produtoAntes = 0;           // the product of the row being edited, as posted
    QHash<qint64, TPreco> m_precos;   // by table and package
    QHash<int, QString> m_descricoes; // DES_PRODUTO by product
    bool m_gravado = false;
    bool m_fechando = false;
    bool m_listaClientesFiltrada = false;
    qint64 m_clienteLista = 0;       // the client the list was read for
    db::Value m_clienteMostrado;     // the code the client list was last put on
    bool m_aplicandoPresets = false; // the coupon presets are being set, not typed
    QHash<int, bool> m_tiposQueMovem;
};

// Open the order form modally on a stored order, or on a new one (CodEmp and CodPedido then get the
// kept order's company and number as text, both empty when the form kept none); the form is freed
// however it ends.
void AbrePedidoVenda(const QString& CodEmp, const QString& CodPedido, const QDate& DatCadastro);
void NovoPedidoVenda(QString& CodEmp, QString& CodPedido);
