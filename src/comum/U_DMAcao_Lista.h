#pragma once

// Every action of the action module: name, category, caption. A caption equal to the name means the
// action has none of its own; an empty caption, none at all.
#define ZVK_ACOES(X)                                                                                         \
    X(actEmpresa, "Cadastro", "&Empresa")                                                                    \
    X(actUF, "Cadastro", "&Estado")                                                                          \
    X(actCidade, "Cadastro", "&Cidade")                                                                      \
    X(actBairro, "Cadastro", "&Bairro")                                                                      \
    X(actFuncaoUsuario, "Utilitários", "&Função usuário")                                                    \
    X(actUsuario, "Utilitários", "&Usuário")                                                                 \
    X(actTipoCliente, "Cadastro", "&Tipo cliente")                                                           \
    X(actTipoVenda, "Cadastro", "Tipo &venda")                                                               \
    X(actTipoDocumento, "Cadastro", "&Tipo de documento")                                                    \
    X(actCliente, "Cadastro", "&Cliente")                                                                    \
    X(actComprador, "Cadastro", "&Comprador")                                                                \
    X(actFornecedor, "Cadastro", "&Fornecedor")                                                              \
    X(actProduto, "Cadastro", "&Produto")                                                                    \
    X(actLinhaProduto, "Cadastro", "&Linha de produto")                                                      \
    X(actSituacaoProduto, "Cadastro", "&Situação do produto")                                                \
    X(actGrupoComissao, "Administração comercial", "&Grupo comissão")                                        \
    X(actGerente, "Cadastro", "&Gerente ")                                                                   \
    X(actSupervisor, "Cadastro", "&Supervisor")                                                              \
    X(actVendedor, "Cadastro", "&Vendedor")                                                                  \
    X(actSituacaoCredito, "Cadastro", "&Situação crédito")                                                   \
    X(actRotaEntrega, "Cadastro", "&Rota entrega")                                                           \
    X(actCfop, "Cadastro", "C.&F.OP. -(Código Fiscal de Operação)")                                          \
    X(actEmbalagem, "Cadastro", "&Embalagem de venda")                                                       \
    X(actTabelaVenda, "Administração comercial", "&Tabelas de venda")                                        \
    X(actCodigoFiscal, "Cadastro", "&Código de fiscal tributário")                                           \
    X(actPrazoTabela, "Cadastro", "&Prazo tabela de venda")                                                  \
    X(actTabelaPreco, "Administração comercial", "&Tabela de preço")                                         \
    X(actCondicaoPagamento, "Cadastro", "&Condição de pagamento")                                            \
    X(actPedidoVenda, "Vendas", "&Pedido venda")                                                             \
    X(actRelTabelaPreco, "Relatório", "&Tabela de preço")                                                    \
    X(actRelCriticaSintegraCliente, "Relatório", "&Crítica sintegra do cliente")                             \
    X(actRelCriticaSintegraFornecedor, "Relatório", "&Crítica sintegra do fornecedor")                       \
    X(actAtendimento, "Administração comercial", "&Atendimento")                                             \
    X(actRelPedidoVenda, "Relatório", "&Impressão do pedido de venda")                                       \
    X(actHistoricoFinanceiro, "Financeiro", "&Histórico financeiro")                                         \
    X(actCaixa, "Financeiro", "&Caixa")                                                                      \
    X(actBanco, "Financeiro", "&Banco")                                                                      \
    X(actAgencia, "Financeiro", "&Agência")                                                                  \
    X(actContaCorrente, "Financeiro", "&Conta corrente")                                                     \
    X(actVeiculo, "Cadastro", "&Veiculo")                                                                    \
    X(actEntregador, "Cadastro", "&Entregador")                                                              \
    X(actMontaCarga, "Faturamento", "&Monta carga")                                                          \
    X(actGeraNotaFiscalporCarga, "Faturamento", "&Carga")                                                    \
    X(actSobre, "Utilitários", "&Sobre sistema")                                                             \
    X(actInicio, "Utilitários", "&Inicio")                                                                   \
    X(actProdutoFiscal, "Cadastro", "&Fiscal por produto")                                                   \
    X(actComissaoProduto, "Administração comercial", "&Comissão por produto")                                \
    X(actConProduto, "Vendas", "&Consulta produto")                                                          \
    X(actPrazoCondicaoPagamento, "Cadastro", "actPrazoCondicaoPagamento")                                    \
    X(actGeraTabelaVenda, "Administração comercial", "Gera tabela venda")                                    \
    X(actConProdutoTabelaVenda, "Vendas", "&Consulta produtos da tabela venda")                              \
    X(actConMovimentoEstoque, "Faturamento", "&Movimento estoque")                                           \
    X(actEmiteNotaFiscalporCarga, "Faturamento", "&Carga")                                                   \
    X(actEmiteTituloReceberporCarga, "Faturamento", "&Boleto bancário")                                      \
    X(actRelPedidoVendaOrcamento, "Relatório", "&Imprime orçamento venda")                                   \
    X(actEmiteBoletoBancarioporCarga, "Faturamento", "&Carga")                                               \
    X(actEmiteMapaExpedicaoporCarga, "Faturamento", "&Carga")                                                \
    X(actEmiteRomaneioporCarga, "Faturamento", "&Romaneio de carga")                                         \
    X(actRelNotaFiscal, "Faturamento", "Imprime nota fiscal")                                                \
    X(actRelBoletoBancario, "Faturamento", "actRelBoletoBancario")                                           \
    X(actRelMapaExpedicao, "Faturamento", "actRelMapaExpedicao")                                             \
    X(actRelRomaneioCarga, "Faturamento", "actRelRomaneioCarga")                                             \
    X(actEntradaNotaFiscal, "Compras", "&Entrada N.F.")                                                      \
    X(actConhecimentoFrete, "Compras", "actConhecimentoFrete")                                               \
    X(actTipoEntrada, "Compras", "&Tipo entrada")                                                            \
    X(actCargaAFaturar, "Faturamento", "actCargaAFaturar")                                                   \
    X(actGeraNfeporNota, "Faturamento", "Por nota")                                                          \
    X(actRelEspelhoEntrada, "Relatório", "&Impressão de Espelho de Entrada")                                 \
    X(actRedeVendas, "Cadastro", "&Rede de vendas")                                                          \
    X(actEquipamento, "Cadastro", "Equipamento Comodato")                                                    \
    X(actComodato, "Cadastro", "Cadastro de Comodato")                                                       \
    X(actAnalisaPedido, "Faturamento", "actAnalisaPedido")                                                   \
    X(actGrupoContaGerencial, "Financeiro", "&Grupo Conta Gerencial")                                        \
    X(actContaGerencial, "Financeiro", "&Conta Gerencial")                                                   \
    X(actConsContaGerencial, "Compras", "")                                                                  \
    X(actEntradaNotaFiscalLote, "Compras", "&Entrada N.F. Lote")                                             \
    X(actConMovimentoEstoqueLote, "Faturamento", "actConMovimentoEstoqueLote")                               \
    X(actRelPedidoVendaRep, "Relatório", "&Impressao do pedido de venda esp")                                \
    X(actRelPedidoVendaRepLat, "Relatório", "&Impressao do pedido de venda esp lat")                         \
    X(actAltVariosPrecos, "Administração comercial", "actAltVariosPrecos")                                   \
    X(actMontaListaSep, "Faturamento", "actMontaListaSep")                                                   \
    X(actRelMovEst, "Relatório", "actRelMovEst")                                                             \
    X(actRelListaSep, "Relatório", "actRelListaSep")                                                         \
    X(actConCadastroCliente, "Vendas", "&Consulta Cadastro de Cliente")
