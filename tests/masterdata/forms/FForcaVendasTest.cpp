// The sale types, commissions, sales hierarchy, networks and visit schedule as the user keeps them.
#include "CadastrosTeste.h"
#include "comum/U_DMAcao.h"
#include "masterdata/FAtendimento.h"
#include "masterdata/FComissaoProduto.h"
#include "masterdata/FGerente.h"
#include "masterdata/FGrupoComissao.h"
#include "masterdata/FRedeVendas.h"
#include "masterdata/FSupervisor.h"
#include "masterdata/FTipoVenda.h"
#include "masterdata/FVendedor.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <functional>

using data::State;

TEST_F(CadastrosTest, EachSalesFormStartsItsRowWithItsDefaultsAndCounter)
{
    // Caso describes one form: how to build it, its dataset, the counter key that numbers it on
    // F5, its code field and the defaults expected once a row starts.
    struct Caso
    {
        const char* titulo;
        std::function<TF_CadastroPadrao*()> cria;
        data::ClientDataSet* dados;
        const char* contador; // its code's counter key, numbered when the row starts
        const char* codigo;
        QList<std::pair<const char*, db::Value>> padroes;
    };
    const QDate hoje = QDate::currentDate();
    // A form with an empty counter key must leave its code field null after F5. For
    // TF_ComissaoProduto that field is COD_EMP, which has no default there.
    const Caso casos[] = {
        {"TF_TipoVenda",
         [] { return new TF_TipoVenda; },
         &DMCadastro->CdsTipVenda,
         "COD_TIPO_VENDA",
         "COD_TIP_VENDA",
         {{"SIT_GERAR_TITULO", "N"}, {"MOVIMENTA_ESTOQUE", "N"}}},
        {"TF_GrupoComissao",
         [] { return new TF_GrupoComissao; },
         &DMCadastro->CdsGrupoComissao,
         "COD_GRUPO_COMISSAO",
         "COD_GRUPO_COMISSAO",
         {{"TIP_STA", "S"}, {"DAT_CRIACAO", hoje}, {"COD_EMP", 1}}},
        {"TF_Gerente",
         [] { return new TF_Gerente; },
         &DMCadastro->CdsGerente,
         "COD_GERENTE",
         "COD_GERENTE",
         {{"COD_EMP", 1}, {"TIP_STA", "S"}}},
        {"TF_Supervisor",
         [] { return new TF_Supervisor; },
         &DMCadastro->CdsSupervisor,
         "COD_SUPERVISOR",
         "COD_SUPERVISOR",
         {{"COD_EMP", 1}, {"TIP_STA", "S"}}},
        {"TF_RedeVendas",
         [] { return new TF_RedeVendas; },
         &DMCadastro->CdsRede,
         "COD_REDE",
         "COD_REDE",
         {{"COD_EMP", 1}}},
        // The seller's code may be typed: it is numbered at the save only.
        {"TF_Vendedor",
         [] { return new TF_Vendedor; },
         &DMCadastro->CdsVendedor,
         "",
         "COD_VENDEDOR",
         {{"COD_EMP", 1}, {"TIP_STA", "S"}, {"DAT_CONTRATACAO", hoje}}},
        {"TF_ComissaoProduto",
         [] { return new TF_ComissaoProduto; },
         &DMCadastro->CdsComissaoGrupo,
         "",
         "COD_EMP",
         {{"COD_USUARIO", 1}}},
        {"TF_Atendimento",
         [] { return new TF_Atendimento; },
         &DMCadastro->CdsAtendimento,
         "",
         "COD_VENDEDOR",
         {{"COD_EMP", 1}, {"COD_MES", hoje.month()}, {"COD_ANO", hoje.year()}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // Each form is built fresh by its factory and deleted by unique_ptr at the end of its
        // iteration.
        std::unique_ptr<TF_CadastroPadrao> form(c.cria());
        form->show();
        // The counter is read only for forms with a non-empty key.
        const int antes = *c.contador ? contador(c.contador) : 0;
        press(*form, Qt::Key_F5);
        ASSERT_EQ(c.dados->state(), State::Insert);
        if (*c.contador) {
            EXPECT_EQ(c.dados->field(c.codigo).asInteger(), antes + 1);
            // The counter advances at F5 itself, so a row that is later cancelled still uses a
            // number.
            EXPECT_EQ(contador(c.contador), antes + 1);
        } else {
            EXPECT_TRUE(c.dados->field(c.codigo).isNull());
        }
        for (const auto& [campo, valor] : c.padroes)
            EXPECT_EQ(c.dados->field(campo).value().toString(), valor.toString()) << campo;
        // F8 cancels each row so the next form starts with no pending insert. No dialog may appear
        // for any form.
        press(*form, Qt::Key_F8);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(CadastrosTest, ASaleTypeIsWarnedAboutAndSavedWithItsSwitchesAsTicked)
{
    TF_TipoVenda form;
    form.show();
    press(form, Qt::Key_F5);
    // The code is read right after F5, since it is numbered when the row starts, not at the save.
    const int codigo = int(DMCadastro->CdsTipVenda.field("COD_TIP_VENDA").asInteger());
    type(form.edtCfopEstadual, "5102");
    type(form.edtCfopInter, "6102");
    // The click lands on the box, at eight pixels from the left and halfway down.
    click(form.chkMovimentaEstoque, QPoint(8, form.chkMovimentaEstoque->height() / 2));
    press(form, Qt::Key_F7);
    // No description: the warning, then the post.
    EXPECT_EQ(dialogs.lastMessage(), "É necessário preenchimento de todos os dados");
    // The warning has no icon.
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(DMCadastro->CdsTipVenda.state(), State::Browse);
    // MOVIMENTA_ESTOQUE is 'S' from the click, SIT_GERAR_TITULO keeps its 'N' default, and both
    // CFOPs are stored as typed.
    EXPECT_EQ(db.scalar("select MOVIMENTA_ESTOQUE || SIT_GERAR_TITULO || COD_CFOP_ESTADUAL || COD_CFOP_INTER "
                        "from TIP_VENDA where COD_TIP_VENDA = :C",
                        {codigo}),
              "SN51026102");
    // Exactly one insert was audited for the sale type.
    EXPECT_EQ(auditados("Inserido", "DspTipVenda"), 1);

    // Read again, the box shows ticked.
    DMCadastro->CdsTipVenda.refresh();
    ASSERT_TRUE(DMCadastro->CdsTipVenda.locate("COD_TIP_VENDA", {codigo}));
    EXPECT_TRUE(form.chkMovimentaEstoque->isChecked());
    EXPECT_FALSE(form.chkGeraTitulo->isChecked());

    // Without a state CFOP the warning comes, and the dataset itself refuses the post.
    dialogs.clear();
    press(form, Qt::Key_F5);
    type(form.edtDescricao, "troca");
    press(form, Qt::Key_F7);
    // The form's warning comes first and the dataset's own refusal second, so two messages appear
    // and the row stays in Insert.
    EXPECT_EQ(dialogs.messages().first(), "É necessário preenchimento de todos os dados");
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(DMCadastro->CdsTipVenda.state(), State::Insert);
}

TEST_F(CadastrosTest, ACommissionNeedsAPercentageAboveZeroAfterTheRequiredControls)
{
    TF_ComissaoProduto form;
    form.show();
    struct Caso
    {
        const char* percentual;
        const char* mensagem;
    };
    // The empty, negative and zero percentages are each refused in turn.
    const Caso casos[] = {
        {"", "Por favor!!!\rDigite dados do campo - Percentual comissão"},
        {"-1", "Valor invalido para percentual de comissão."},
        {"0", "Valor invalido para percentual de comissão."},
    };
    const int linhas = db.count("COMISSAO_GRUPO");
    press(form, Qt::Key_F5);
    type(form.edtEmpresa, "1");
    // Leaving the company edit with Tab filters the product and group lookups.
    press(form.edtEmpresa, Qt::Key_Tab);
    // The company's products and groups only.
    EXPECT_EQ(DMCadastro->CdsProduto.filter(), "COD_EMP = 1");
    EXPECT_TRUE(DMCadastro->CdsGrupoComissao.isFiltered());
    escolhe(form.cbxProduto, "ARROZ TIPO 1 AGULHINHA 5KG");
    escolhe(form.cbxGrupo, "ATACADO");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.percentual);
        // digitaSobre replaces the previous round's value.
        digitaSobre(form.edtComissao, c.percentual);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // These refusals use the Information icon.
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        // A refused percentage does not stay in the field: it is null again after each refusal.
        EXPECT_TRUE(DMCadastro->CdsComissaoGrupo.field("PER_COMISSAO").isNull());
        EXPECT_EQ(QApplication::focusWidget(), form.edtComissao);
        EXPECT_EQ(DMCadastro->CdsComissaoGrupo.state(), State::Insert);
    }
    // None of the three attempts reached the table.
    EXPECT_EQ(db.count("COMISSAO_GRUPO"), linhas);
    // The value is typed with a decimal comma, and the smallest value tried here is accepted.
    digitaSobre(form.edtComissao, "0,01");
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsComissaoGrupo.state(), State::Browse);
    // A new row keeps the default COD_USUARIO of 1 and has no DAT_ALTERACAO, which coalesce shows
    // as '-'.
    EXPECT_EQ(
        db.scalar("select PER_COMISSAO || '/' || COD_USUARIO || '/' || coalesce(DAT_ALTERACAO, '-') from "
                  "COMISSAO_GRUPO where COD_EMP = 1 and COD_GRUPO_COMISSAO = 2 and COD_PRODUTO = 1"),
        "0.01/1/-");

    // A change dates the row.
    press(form, Qt::Key_F6);
    digitaSobre(form.edtComissao, "150");
    press(form, Qt::Key_F7);
    // After the edit, DAT_ALTERACAO holds today's date in the database's yyyy-MM-dd form.
    EXPECT_EQ(
        db.scalar("select PER_COMISSAO || '/' || DAT_ALTERACAO from COMISSAO_GRUPO where COD_EMP = 1 and "
                  "COD_GRUPO_COMISSAO = 2 and COD_PRODUTO = 1"),
        "150.00/" + QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(CadastrosTest, ASellersCodeIsKeptWhenTypedAndNumberedWhenNotAndClosingGivesMobileNumbers)
{
    // This is the code the untyped seller should get from the counter.
    const int proximo = contador("COD_VENDEDOR") + 1;
    {
        TF_Vendedor form;
        form.show();
        // novo starts a row, types a code only when one is given, fills the other fields the save
        // needs and saves. A failed save prints the last message.
        auto novo = [&](const QString& codigo, const QString& nome) {
            press(form, Qt::Key_F5);
            if (!codigo.isEmpty())
                type(form.edtCodigo, codigo);
            type(form.edtNome, nome);
            type(form.edtNascimento, "05031990");
            type(form.edtSenha, "segredo");
            escolhe(form.cbxSupervisor, "FERNANDO COSTA BRAGA");
            escolhe(form.cbxGrupoComissao, "VAREJO");
            escolhe(form.cbxTabelaVenda, "TABELA GERAL VAREJO");
            escolhe(form.cbxGerente, "ROBERTO ALVES CUNHA");
            press(form, Qt::Key_F7);
            EXPECT_EQ(DMCadastro->CdsVendedor.state(), State::Browse) << dialogs.lastMessage().toStdString();
        };
        novo("77", "vendedor digitado");
        novo("", "vendedor numerado");
        EXPECT_EQ(form.edtSenha->echoMode(), QLineEdit::Password);
        // The password field is masked and has no column in the grid.
        EXPECT_EQ(form.DBGrdConsulta->columnOfField("MB_SENHA"), -1);
        // While the form is open, the typed seller has no NUM_PED_MOB yet.
        EXPECT_TRUE(db.scalar("select NUM_PED_MOB from VENDEDOR where COD_VENDEDOR = 77").isEmpty());
        form.close();
    }
    // Once the form closes, NUM_PED_MOB is the code times 100000, so 77 gives 7700000. The
    // password is stored in capitals.
    EXPECT_EQ(db.scalar("select NOM_VENDEDOR || '/' || MB_SENHA || '/' || NUM_PED_MOB from VENDEDOR where "
                        "COD_VENDEDOR = 77"),
              "VENDEDOR DIGITADO/SEGREDO/7700000");
    EXPECT_EQ(db.scalar("select NOM_VENDEDOR || '/' || NUM_PED_MOB from VENDEDOR where COD_VENDEDOR = :C",
                        {proximo}),
              "VENDEDOR NUMERADO/" + QString::number(proximo * 100000));
    // Only the untyped seller used a number, so the typed code 77 left the counter untouched.
    EXPECT_EQ(contador("COD_VENDEDOR"), proximo);

    // Closing without any change still gives a seller without a number his range.
    db.connection().execute("update VENDEDOR set NUM_PED_MOB = null where COD_VENDEDOR = 3");
    {
        TF_Vendedor form;
        form.show();
        // Just opening and closing the form fills seller 3's number: 3 × 100000 = 300000.
        form.close();
    }
    EXPECT_EQ(db.scalar("select NUM_PED_MOB from VENDEDOR where COD_VENDEDOR = 3"), "300000");
}

TEST_F(CadastrosTest, TheVisitScheduleOffersOnlySellersWithASaleTableAndNeedsSellerAndClient)
{
    // A seller with no sale table is added and must be left out of the offered list.
    db.connection().execute("insert into VENDEDOR (COD_EMP, COD_VENDEDOR, NOM_VENDEDOR, TIP_STA) "
                            "values (1, 9, 'VENDEDOR SEM TABELA', 'S')");
    TF_Atendimento form;
    form.show();
    press(form, Qt::Key_F5);
    // processEvents lets the focus change reach the form before the seller list is checked.
    form.edtVendedor->setFocus(Qt::OtherFocusReason); // entering the seller group
    QApplication::processEvents();
    EXPECT_EQ(form.cbxVendedor->findText("VENDEDOR SEM TABELA"), -1);
    // After the filter, four seller rows remain in the dataset.
    EXPECT_EQ(DMCadastro->CdsVendedor.recordCount(), 4);

    // The save asks for the seller first and the client second.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   Código vendedor");
    escolhe(form.cbxVendedor, "ANA PAULA RIBEIRO");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   Código cliente");
    escolhe(form.cbxCliente, "MERCEARIA SAO JOSE LTDA");
    click(form.chkDias[0], QPoint(8, form.chkDias[0]->height() / 2)); // on its box
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsAtendimento.state(), State::Browse);
    const QDate hoje = QDate::currentDate();
    // The first day box is stored as STA_SEGUNDA = 'S', and the row's year and month default to
    // today's.
    EXPECT_EQ(
        db.scalar("select COD_ANO || '/' || COD_MES || '/' || COD_VENDEDOR || '/' || COD_CLIENTE || '/' || "
                  "STA_SEGUNDA from ATENDIMENTO where COD_VENDEDOR = 2"),
        QString("%1/%2/2/3/S").arg(hoje.year()).arg(hoje.month()));
}

TEST_F(CadastrosTest, EachSalesForceActionOpensItsForm)
{
    // Each entry pairs a DMAcao action with a form class name and a window title, and abreCadaForm
    // checks them all.
    const AcaoForm casos[] = {
        {DMAcao->actCliente, "TF_Cliente", "Z.V.K - [Cadastro de Clientes]"},
        {DMAcao->actTipoVenda, "TF_TipoVenda", "Z.V.K. - [Cadastro Tipo de Venda]"},
        {DMAcao->actComissaoProduto, "TF_ComissaoProduto", "Z.V.K - [Cadastro de comissão por produto]"},
        {DMAcao->actVendedor, "TF_Vendedor", "Z.V.K. - [Cadastro de Vendedor]"},
        {DMAcao->actGrupoComissao, "TF_GrupoComissao", "Z.V.K - [Cadastro de Grupo de Comissão]"},
        {DMAcao->actGerente, "TF_Gerente", "Z.V.K - [Cadastro de Gerente]"},
        {DMAcao->actSupervisor, "TF_Supervisor", "Z.V.K - [Cadastro de Supervisor]"},
        {DMAcao->actRedeVendas, "TF_RedeVendas", "Z.V.K - [Cadastro de Rede de Vendas]"},
        {DMAcao->actAtendimento, "TF_Atendimento", "Z.V.K - [Cadastro de atendimento de cliente]"},
    };
    abreCadaForm(casos);
}
