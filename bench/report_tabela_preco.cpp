// The price table of a sale table of 1,000 products with seven terms, through its action (the report
// filter answered with the table; timed from the user's OK) to a PDF file, against a raw floor in the
// same run: the same rows read by one bare statement, the seven term prices computed and the same
// texts drawn by QPainter on a QPdfWriter, 48 lines a page. Prints the best of five runs of each, in
// the thread's CPU time, and their ratio (goal: at most 2, and well under a second).
#include "CpuTimer.h"
#include "FormTest.h"
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/AcoesCadastro.h"
#include "masterdata/FFiltro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DialogScript.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Produtos = 1000;
constexpr int Tabela = 9;
const double Juros[] = {0, 1.5, 2, 2.5, 3, 3.5, 4};

// Sale table 9 with seven terms and a price for each of 1,000 new products in the eight lines.
void preenche(db::Connection& cn)
{
    cn.execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) values (1, 9, "
               "'TABELA DE TESTE', 'S')");
    for (int n = 0; n < 7; ++n)
        cn.execute(
            "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (9, 1, ?, ?)",
            {QStringLiteral("%1 DD").arg(n * 14), db::Decimal::fromDouble(Juros[n], 2)});
    cn.execute(
        "insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, COD_GRUPO_PRODUTO, COD_SIT_PRODUTO, "
        "QTD_UND_CX) "
        "with D as (select 0 as N from RDB$DATABASE union all select 1 from RDB$DATABASE union all select 2 "
        "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE union "
        "all "
        "select 5 from RDB$DATABASE union all select 6 from RDB$DATABASE union all select 7 from "
        "RDB$DATABASE "
        "union all select 8 from RDB$DATABASE union all select 9 from RDB$DATABASE), "
        "C as (select a.N + 10 * b.N + 100 * c.N + 1001 as I from D a, D b, D c) "
        "select 1, I, 'PRODUTO DE TESTE ' || I, mod(I, 8) + 1, 3, 12 from C");
    cn.execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) "
               "select 1, COD_PRODUTO, 0, 'CX 12UN', 12 from PRODUTO where COD_PRODUTO > 1000");
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
        "VLR_PRECO_AVISTA, PER_DESC, TIP_STA_PROMOCAO, TIP_STA) "
        "select 1, 9, COD_PRODUTO, 0, COD_PRODUTO * 10, 10 + mod(COD_PRODUTO, 97) * 1.37, 5, 'N', 'S' "
        "from PRODUTO where COD_PRODUTO > 1000");
}

// The action: the filter answered with table 9, then the report written to the file.
double pelaAcao(ui::DialogScript& dialogos, const QString& pdf)
{
    QFile::remove(pdf);
    CpuTimer t;
    // From the user's OK on: the report module, the report and its file.
    dialogos.answerForm([&t](ui::Form& f) {
        auto& filtro = static_cast<TF_Filtro&>(f);
        type(filtro.edtTabelaVenda, QString::number(Tabela));
        click(filtro.btnOK);
        t.start();
    });
    DMAcao->actRelTabelaPreco->execute();
    return t.elapsedMs();
}

// The floor: the rows and terms by bare statements, the texts formatted and drawn.
double piso(db::Connection& cn, const QString& pdf, int* linhas)
{
    CpuTimer t;
    t.start();
    QList<db::Decimal> fatores;
    db::Statement prazos(cn, "select PER_JURO from PRZ_TABELA where COD_EMP = 1 and COD_TABELA_VENDA = :T "
                             "order by PER_JURO, DES_PRZ");
    prazos.bind("T", Tabela);
    prazos.execute();
    while (prazos.next())
        fatores << db::Decimal(1, 0) + prazos.value(0).toDecimal().divided(db::Decimal(100, 0), 4);

    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(1200);
    QPainter painter(&writer);
    QFont fonte("DejaVu Sans");
    fonte.setPointSizeF(7);
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(fonte);
    const double mm = writer.resolution() / 25.4;
    db::Statement st(
        cn, "SELECT t.COD_PROD_EMB, p.DES_PRODUTO, e.DES_EMBALAGEM, e.QTD_A_RETIRAR, t.VLR_PRECO_AVISTA, "
            "t.PER_DESC FROM TABELA_PRECO t "
            "join PRODUTO p on p.COD_EMP = t.COD_EMP and p.COD_PRODUTO = t.COD_PRODUTO "
            "join EMBALAGEM e on e.COD_EMP = t.COD_EMP and e.COD_PRODUTO = t.COD_PRODUTO and "
            "e.COD_EMBALAGEM = t.COD_EMBALAGEM "
            "join SIT_PRODUTO s on s.COD_SIT_PRODUTO = p.COD_SIT_PRODUTO "
            "where t.COD_EMP = 1 and t.COD_TABELA_VENDA = :T and s.SIT_VENDA = 'N' and "
            "t.VLR_PRECO_AVISTA > 0 and p.COD_SIT_PRODUTO in (4, 3) "
            "order by p.COD_GRUPO_PRODUTO, p.DES_PRODUTO, t.COD_PROD_EMB");
    st.bind("T", Tabela);
    st.execute();
    int linha = 0;
    *linhas = 0;
    while (st.next()) {
        if (linha == 48) {
            writer.newPage();
            linha = 0;
        }
        const double y = (20 + linha * 3.8) * mm;
        const db::Decimal preco = st.value(4).toDecimal();
        QStringList textos{st.value(0).toString(),
                           st.value(1).toString(),
                           st.value(2).toString(),
                           text::formatFloat("#,##0.###", st.value(3).toDecimal()),
                           text::formatFloat("#,##0.00", preco),
                           text::formatFloat("#,##0.00", st.value(5).toDecimal())};
        for (const db::Decimal& f : fatores)
            textos << text::formatFloat("#,##0.00", (preco * f).rounded(4));
        const double colunas[] = {0, 15, 84, 100, 113, 131, 158, 175, 192, 209, 226, 243, 260};
        for (qsizetype c = 0; c < textos.size(); ++c)
            painter.drawText(QRectF((10 + colunas[c]) * mm, y, 16 * mm, 4 * mm), Qt::AlignLeft, textos[c]);
        ++linha;
        ++*linhas;
    }
    painter.end();
    return t.elapsedMs();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Demo);
    preenche(db.connection());
    QTemporaryDir pasta;
    ConfiguraRegional();
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoesCadastro(*DMAcao);
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    saida.clearSetupOptions();
    saida.setDestination(report::OutputSystem::Destination::File);
    const QString relatorio = pasta.filePath("tabela.pdf");
    saida.setOutputFileName(relatorio);
    ui::DialogScript dialogos;

    double acao = 1e12, bruto = 1e12;
    int linhas = 0;
    for (int rodada = 0; rodada < 5; ++rodada) {
        acao = std::min(acao, pelaAcao(dialogos, relatorio));
        bruto = std::min(bruto, piso(DMPrincipal->SQLCnctnPrincipal, pasta.filePath("piso.pdf"), &linhas));
    }
    if (linhas != Produtos || !QFile::exists(relatorio))
        std::printf("report_tabela_preco: %d rows in the floor, report %s\n", linhas,
                    QFile::exists(relatorio) ? "written" : "missing");
    std::printf(
        "price table: %d products, 7 terms  through the action %.1f ms  raw floor %.1f ms  ratio %.2f\n",
        Produtos, acao, bruto, acao / bruto);
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    return 0;
}
