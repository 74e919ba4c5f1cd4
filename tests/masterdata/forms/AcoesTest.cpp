// The menu actions open the master-data forms.
#include "CadastrosTeste.h"
#include "PdfTools.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/FFiltro.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Form.h"

#include <QFile>
#include <QTemporaryDir>

// Each row goes through abreForm, which answers the modal form by reading its title and closing
// it, then compares the class and title exactly, so every accent, space and dot in the expected
// caption must match the form.
TEST_F(CadastrosTest, EachActionOpensItsFormModallyWithItsCaption)
{
    // Each row holds the action to run, the class name that dialogs.last()->caption reports, and
    // the expected window title as UTF-8 bytes.
    const AcaoForm casos[] = {
        {DMAcao->actUF, "TF_Uf", "Z.V.K - [Cadastro de Estados]"},
        {DMAcao->actCidade, "TF_Cidade", "Z.V.K - [Cadastro de Cidades]"},
        {DMAcao->actBairro, "TF_Bairro", "Z.V.K - [Cadastro da Bairro] "},
        {DMAcao->actTipoCliente, "TF_TipoCliente", "Z.V.K - [Cadastro de Tipos de Cliente]"},
        {DMAcao->actTipoDocumento, "TF_TipoDocumento", "Z.V.K - [Cadastro de Tipo de Documentos]"},
        {DMAcao->actSituacaoCredito, "TF_SituacaoCredito", "Z.V.K - [Cadastro de Situação de Crédito]"},
        {DMAcao->actCaixa, "TF_Caixa", "Z.V.K - [Cadastro de caixa]"},
        {DMAcao->actBanco, "TF_Banco", "Z.V.K - [Cadastro de banco]"},
        {DMAcao->actAgencia, "TF_Agencia", "Z.V.K - [Cadastro de agência]"},
        {DMAcao->actContaCorrente, "TF_ContaCorrente", "Z.V.K. - [Cadastro de Conta Corrente]"},
        {DMAcao->actGrupoContaGerencial, "Tf_grupocontagerencial",
         "Z.V.K - [Cadastro de grupo de conta gerencial]"},
        {DMAcao->actContaGerencial, "TF_ContaGerencial", "Z.V.K - [Cadastra conta gerencial]"},
        {DMAcao->actConsContaGerencial, "TF_ConsContasGerenciais", "Z.V.K - [Consulta conta gerencial]"},
        {DMAcao->actHistoricoFinanceiro, "TF_HistoricoFinanceiro",
         "Z.V.K - [Cadastro de histórico financeiro]"},
        // Products, tax tables, company, suppliers, buyers, delivery and equipment.
        {DMAcao->actProduto, "TF_Produto", "Z.V.K. - [Cadastro de Produtos]"},
        {DMAcao->actEmbalagem, "TF_Embalagem", "Z.V.K - [Cadastro de Embalagem de Venda]"},
        {DMAcao->actLinhaProduto, "TF_LinhaProduto", "Z.V.K - [Cadastro de Linhas de Produto]"},
        {DMAcao->actSituacaoProduto, "TF_SituacaoProduto", "Z.V.K - [Cadastro de Situação do Produto]"},
        {DMAcao->actConProduto, "TF_ConProduto", "Z.V.K - [Consulta produto - Entrada]"},
        {DMAcao->actCodigoFiscal, "TF_Ctf", "Z.V.K - [Cadastro da C.S.T - (Código Situação Tributária)]"},
        {DMAcao->actCfop, "TF_Cfop", "Z.V.K - [Cadastro da C.F.OP - (Código Fiscal de Operação)] "},
        {DMAcao->actProdutoFiscal, "TF_ProdutoFiscal", "Z.V.K - [Cadastro fiscal por produto]"},
        {DMAcao->actEmpresa, "TF_Empresa", "Z.V.K - [Cadastro da Empresa]"},
        {DMAcao->actFornecedor, "TF_Fornecedor", "Z.V.K - [Cadastro de Fornecedor]"},
        {DMAcao->actComprador, "TF_Comprador", "Z.V.K - [Cadastro de Comprador]"},
        {DMAcao->actRotaEntrega, "TF_RotaEntrega", "Z.V.K - [Cadastro de Rota de Entrega]"},
        {DMAcao->actVeiculo, "TF_Veiculo", "Z.V.K - [Cadastro de veículos]"},
        {DMAcao->actEntregador, "TF_Entregador", "Z.V.K - [Cadastro de entregador]"},
        {DMAcao->actEquipamento, "TF_Equipamento", "Cadastro de Equipamento"},
        {DMAcao->actComodato, "TF_Comodato", "Cadastro de comodato de equipamento"},
    };
    // The template takes N from the array, so a new row needs no other change; a failing row does
    // not stop the rows after it.
    abreCadaForm(casos);
}

// The same action runs twice: first the filter is cancelled and no file may appear, then sale
// table 2 is typed and confirmed and the PDF must list only that table.
TEST_F(CadastrosTest, ThePriceTableAsksForItsSaleTablesFirstAndCancelPrintsNothing)
{
    // The temporary folder is removed with the PDF when the test ends, and the file starts absent,
    // so the first check shows that the cancel wrote nothing.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("tabela.pdf");
    // The report project is read from the source tree; the path is one literal built by joining
    // the macro with the relative part.
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    // Options are cleared before the destination is set, so the report goes straight to the pdf
    // path, where pdfText can read it.
    saida.clearSetupOptions();
    saida.setDestination(report::OutputSystem::Destination::File);
    saida.setOutputFileName(pdf);

    // The handler answers the next modal form; the cast holds only because the first form this
    // action opens is the filter.
    dialogs.answerForm([](ui::Form& f) { click(static_cast<TF_Filtro&>(f).btnCancelar); });
    // execute returns once the filter closes; after a cancel no report is produced.
    DMAcao->actRelTabelaPreco->execute();
    EXPECT_FALSE(QFile::exists(pdf));

    // The second answer types table code 2 into the sale table box before pressing OK.
    dialogs.answerForm([](ui::Form& f) {
        auto& filtro = static_cast<TF_Filtro&>(f);
        type(filtro.edtTabelaVenda, "2");
        click(filtro.btnOK);
    });
    DMAcao->actRelTabelaPreco->execute();
    // pdfText reads the text of the generated file; the two checks below show that the filter
    // limited the report to table 2.
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains("Tabela de venda 2 - TABELA ATACADO"));
    EXPECT_FALSE(texto.contains("VAREJO"));
    // The report leaves the chosen code in the global filter.
    EXPECT_EQ(Filtro.CodTabelaVenda, 2); // the price table resets nothing
    // Filtro is global and TearDown does not reset it, so the test sets it back to -1 for the
    // tests that follow.
    Filtro.CodTabelaVenda = -1;
}
