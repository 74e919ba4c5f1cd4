// The main menu: items with an action run it and show its caption, unless the item has a caption of
// its own; items without an action do nothing.
#include "FPrincipal.h"
#include "comum/U_DMAcao.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// A small builder over one QMenu. Each call appends to that menu and returns the builder, so calls
// chain; sub returns a builder for a new submenu appended at the current position.
class Menu
{
public:
    explicit Menu(QMenu* menu) : m_menu(menu) {}

    Menu& acao(ui::Action* action, const QString& caption = {})
    {
        // With no caption, the QAction itself is added, so the item shows the action's own text
        // and state, and choosing it triggers the action directly.
        if (caption.isEmpty()) {
            m_menu->addAction(action);
        } else {
            // Triggered as from its own item: what it raises is reported there. The item keeps the
            // name of the action it runs (its own name stays the permissions' key).
            QAction* item = m_menu->addAction(caption);
            // For example, the "Movimento estoque por lote" item stores the name of
            // a.actConMovimentoEstoqueLote in its "acao" property.
            item->setProperty("acao", action->name());
            QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
        }
        return *this;
    }
    Menu& item(const QString& caption, std::function<void()> handler = {})
    {
        QAction* item = m_menu->addAction(caption);
        // Without a handler the item is added but does nothing when chosen, as with "do deposito"
        // or "Nota de Venda".
        if (handler)
            QObject::connect(item, &QAction::triggered, item,
                             [handler = std::move(handler)] { ui::Application::guard(handler); });
        return *this;
    }
    Menu& separador()
    {
        m_menu->addSeparator();
        return *this;
    }
    // Returned by value, since the builder only holds the QMenu pointer, and that submenu is owned
    // by its parent menu.
    Menu sub(const QString& caption) { return Menu(m_menu->addMenu(caption)); }
    QMenu* menu() const { return m_menu; }

private:
    QMenu* m_menu;
};

} // namespace

void TF_Principal::CriaMenu()
{
    // Used without a check because the constructor calls CriaMenu only when DMAcao is set.
    TDMAcao& a = *DMAcao;
    QMenuBar* bar = MainMenu1;

    Menu cadastro(bar->addMenu(QStringLiteral("Cadastro")));
    cadastro.acao(a.actUF).acao(a.actCidade).acao(a.actBairro).acao(a.actEmpresa);
    // Each sub chain fills a new submenu, while the cadastro builder keeps pointing at Cadastro,
    // so later calls on it add at that level.
    cadastro.sub(QStringLiteral("Dados cliente"))
        .acao(a.actTipoCliente)
        .acao(a.actRotaEntrega)
        .acao(a.actRedeVendas)
        .acao(a.actCliente)
        .acao(a.actComodato);
    cadastro.sub(QStringLiteral("Dados produto"))
        .acao(a.actComprador)
        .acao(a.actFornecedor)
        .acao(a.actLinhaProduto)
        .acao(a.actSituacaoProduto)
        .acao(a.actProduto)
        .acao(a.actEquipamento)
        .separador()
        .acao(a.actProdutoFiscal);
    cadastro.sub(QStringLiteral("Financeiro"))
        .acao(a.actSituacaoCredito)
        .acao(a.actTipoDocumento)
        .acao(a.actCondicaoPagamento)
        .acao(a.actHistoricoFinanceiro)
        .acao(a.actCaixa)
        .acao(a.actGrupoContaGerencial)
        .acao(a.actContaGerencial);
    cadastro.sub(QStringLiteral("&Tributação Fiscal")).acao(a.actCfop).acao(a.actCodigoFiscal);
    cadastro.sub(QStringLiteral("Dados bancário"))
        .acao(a.actBanco)
        .acao(a.actAgencia)
        .acao(a.actContaCorrente);
    cadastro.sub(QStringLiteral("Dado do comercial"))
        .acao(a.actGerente)
        .acao(a.actSupervisor)
        .acao(a.actVendedor);
    // Kept in a variable so the nested "Endereçamento" submenu lands after the two logistics
    // actions.
    Menu logistica = cadastro.sub(QStringLiteral("Dados da logistica"));
    logistica.acao(a.actEntregador).acao(a.actVeiculo);
    logistica.sub(QStringLiteral("Endereçamento"))
        .item(QStringLiteral("do deposito"))
        .item(QStringLiteral("do produto"));
    // Lands at the end of Cadastro, after the last submenu, because sub appends at the current
    // position.
    cadastro.acao(a.actTipoVenda);

    Menu comercial(bar->addMenu(QStringLiteral("&Administração comercial")));
    comercial.acao(a.actAtendimento)
        .acao(a.actTabelaVenda)
        .item(QStringLiteral("Co&ta Venda"))
        .acao(a.actGrupoComissao)
        .acao(a.actComissaoProduto)
        .item(QStringLiteral("Administração Comercial (Orvane)"), [this] { ProgramaComercialClick(); });

    Menu financeira(bar->addMenu(QStringLiteral("Administração Financeira")));
    financeira
        .item(QStringLiteral("Administração Financeira (Orvane)"), [this] { ProgramaFinanceiroClick(); })
        .item(QStringLiteral("&Gera Remessa Bancária"), [this] { GeraRemessa1Click(); });

    Menu vendas(bar->addMenu(QStringLiteral("Vendas")));
    vendas.acao(a.actPedidoVenda).separador().acao(a.actRelPedidoVendaOrcamento);

    Menu compras(bar->addMenu(QStringLiteral("&Compras")));
    compras.acao(a.actTipoEntrada).separador().acao(a.actEntradaNotaFiscal).acao(a.actEntradaNotaFiscalLote);

    Menu faturamento(bar->addMenu(QStringLiteral("Faturamento")));
    faturamento.item(QStringLiteral("&Lançamento Vendas"))
        .item(QStringLiteral("Nota de Venda"))
        .separador()
        .acao(a.actConMovimentoEstoque)
        .acao(a.actConMovimentoEstoqueLote, QStringLiteral("Movimento estoque por lote"))
        .separador();
    Menu balcao = faturamento.sub(QStringLiteral("Vendas Balcão"));
    balcao.item(QStringLiteral("Venda")).item(QStringLiteral("Relatório"));
    // The submenu is both disabled and hidden, so it cannot be reached, and its two items have no
    // handler.
    balcao.menu()->menuAction()->setEnabled(false);
    balcao.menu()->menuAction()->setVisible(false);
    faturamento.acao(a.actMontaCarga)
        .acao(a.actCargaAFaturar, QStringLiteral("Consulta Cargas a Faturar"))
        .acao(a.actAnalisaPedido, QStringLiteral("Analisar Pedidos em Aberto"))
        .separador()
        .acao(a.actMontaListaSep, QStringLiteral("Monta Lista de Separação"))
        .item(QStringLiteral("Imprimir Lista de Separação"))
        .separador();
    faturamento.sub(QStringLiteral("Gerar nota fiscal por")).acao(a.actGeraNotaFiscalporCarga);
    faturamento.sub(QStringLiteral("Gerar nota fiscal eletrônica")).acao(a.actGeraNfeporNota);
    faturamento.item(QStringLiteral("Envia nota fiscal eletrônica"), [this] { Envia1Click(); });
    // Added directly to the QMenu rather than through item, so its handler is not wrapped in
    // guard; being disabled, it does not fire from the menu.
    QAction* cancelamento =
        faturamento.menu()->addAction(QStringLiteral("Cancelamento/Carta de Correção NFe"));
    QObject::connect(cancelamento, &QAction::triggered, cancelamento,
                     [] { ui::showMessage(QStringLiteral("Opção desabilitada")); });
    cancelamento->setEnabled(false);
    faturamento.separador();
    faturamento.sub(QStringLiteral("Emitir nota fiscal por")).acao(a.actEmiteNotaFiscalporCarga);
    faturamento.separador();
    faturamento.sub(QStringLiteral("Gerar titulo receber por")).acao(a.actEmiteTituloReceberporCarga);
    faturamento.separador();
    faturamento.sub(QStringLiteral("Emitir boleto bancário por ")).item(QStringLiteral("&Cliente"), [this] {
        ImprimeBoletobancrio1Click();
    });
    faturamento.separador();
    faturamento.sub(QStringLiteral("Mapa de expedição")).acao(a.actEmiteMapaExpedicaoporCarga);
    faturamento.acao(a.actEmiteRomaneioporCarga).item(QStringLiteral("Manifesto de Carga"), [this] {
        ManifestodeCarga1Click();
    });

    Menu relatorios(bar->addMenu(QStringLiteral("Relatórios")));
    relatorios.acao(a.actRelTabelaPreco).separador();
    relatorios.sub(QStringLiteral("&Sintegra"))
        .acao(a.actRelCriticaSintegraCliente)
        .acao(a.actRelCriticaSintegraFornecedor);
    relatorios.separador();
    Menu positivacao = relatorios.sub(QStringLiteral("Positivação"));
    positivacao.item(QStringLiteral("Vendedor"))
        .item(QStringLiteral("Fornecedor"))
        .item(QStringLiteral("Empresa"));
    // Hidden but left enabled; none of its three items has a handler.
    positivacao.menu()->menuAction()->setVisible(false);

    Menu utilitarios(bar->addMenu(QStringLiteral("Utilitarios")));
    // The last three items have no handler and do nothing when chosen.
    utilitarios.acao(a.actSobre)
        .separador()
        .acao(a.actFuncaoUsuario)
        .acao(a.actUsuario)
        .item(QStringLiteral("Manutenção do Sistema"))
        .item(QStringLiteral("Cadastro de Controle de Usuário"))
        .item(QStringLiteral("Cadastro de Perfil de Usuário"));
}
