/*
 * Runs the day's four prints of a load through the application's own actions and forms, timing
 * each and keeping its PDF bytes, laid-out pages and print count. Imprime drives one Impressao
 * through them in a fixed order and stores the summed time in the step. PisoImpressos uses that
 * list to time a floor that reads the same rows by prepared statements and writes the same bytes.
 */
#include "Impressos.h"

#include "Apoio.h"

#include "FormTest.h"
#include "SaidaEmArquivo.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"
#include "fiscal/FEmiteNotaFiscalCarga.h"
#include "platform/db/Statement.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "sales/FEmiteMapaExpedicaoCarga.h"

#include <QFile>
#include <stdexcept>

namespace {

// One print, timed: its file taken, the pages it laid out counted, the message it ended with checked.
struct Impressao
{
    // The office whose PDF and printer paths, file reading and dialog log every print uses; Cpu
    // and Parede sum the times of each print measured.
    Escritorio& E;
    double Cpu = 0, Parede = 0;

    Impresso Mede(const QString& Nome, const QString& Arquivo, const QString& Mensagem,
                  const std::function<void()>& Trabalho)
    {
        SaidaEmArquivo(DMPrincipal->RvSystem, E.Pdf(), E.Impressora()); // an invoice print leaves the preview
        // The target is removed first so a file left by an earlier print is never taken for this
        // one's.
        QFile::remove(Arquivo);
        E.Dialogos.clear();
        Impresso i{Nome, {}, 0, 0};
        // Only the status text before its first '%' is kept, so a status line is matched by prefix
        // whatever page number follows.
        const QString gerando = DMPrincipal->RvSystem.texts.generatingPage.section(u'%', 0, 0);
        const QString imprimindo = DMPrincipal->RvSystem.texts.printingPage.section(u'%', 0, 0);
        const QMetaObject::Connection c =
            QObject::connect(&DMPrincipal->RvSystem, &report::OutputSystem::status, [&](const QString& s) {
                // Each generating status counts a laid-out page and each printing status for page
                // 1 one more print: three prints of two pages each leave Paginas 6 and Impressoes
                // 3.
                if (s.startsWith(gerando))
                    ++i.Paginas;
                else if (s == imprimindo + "1")
                    ++i.Impressoes;
            });
        const Tempo t = Cronometra(Trabalho);
        QObject::disconnect(c);
        Cpu += t.Cpu;
        Parede += t.Parede;
        // The message the print ends with (none when none is given).
        if (E.Dialogos.messages() != (Mensagem.isEmpty() ? QStringList() : QStringList{Mensagem}))
            throw std::runtime_error(
                ("print " + Nome + ": " + E.Dialogos.messages().join(" | ")).toStdString());
        // A print that wrote no file yields empty bytes, which the later PDF header check rejects.
        i.Pdf = QFile::exists(Arquivo) ? LeArquivo(Arquivo) : QByteArray();
        return i;
    }
};

// Drives a load print form as a user would: activate it, type the load code over its box, click
// print.
void ImprimeCarga(TF_EmiteCarga& Form, int Carga)
{
    activate(Form);
    typeOver(Form.edtCodCarga, QString::number(Carga));
    click(Form.btnImprimir);
}

} // namespace

// Runs the four prints in this order, which ConfereDia relies on for the invoice print's position,
// and stores their summed times as the step's system time.
QList<Impresso> Imprime(Escritorio& Escritorio, int Carga, Passo& Medida)
{
    Impressao impressao{Escritorio};
    QList<Impresso> impressos;
    impressos << impressao.Mede("lista de separação", Escritorio.Pdf(), {},
                                [] { DMAcao->actRelListaSep->execute(); });
    impressos << impressao.Mede("mapa de expedição", Escritorio.Pdf(),
                                QString::fromUtf8("Mapa de expedição já foi enviado para impressão."), [&] {
                                    TF_EmiteMapaExpedicaoCarga form;
                                    ImprimeCarga(form, Carga);
                                });
    // The manifest takes its codes from the global filter, set here as a load print would.
    impressos << impressao.Mede("romaneio de carga", Escritorio.Pdf(), {}, [&] {
        Filtro.CodEmp = 1;
        Filtro.CodCarga = Carga;
        Filtro.Serie = QStringLiteral("01");
        DMAcao->actRelRomaneioCarga->execute();
    });
    // Invoices go to the printer path, not the PDF path, and must end with the message that they
    // were sent.
    impressos << impressao.Mede("notas fiscais (formulário)", Escritorio.Impressora(),
                                QString::fromUtf8("Notas já foram enviadas para impressão."), [&] {
                                    TF_EmiteNotaFiscalCarga form;
                                    ImprimeCarga(form, Carga);
                                });
    Medida.Sistema = {impressao.Cpu, impressao.Parede};
    return impressos;
}

void PisoImpressos(db::Connection& Piso, Escritorio& Escritorio, int Carga, const QList<int>& Notas,
                   const QList<Impresso>& Impressos, Passo& Medida)
{
    // The report module's statements, as it keeps them.
    TDMRelatorio relatorio;
    Medida.MedePiso(
        "each print's rows read by prepared statements (the report's own), the same bytes written, "
        "one file a print",
        [&] {
            Piso.startTransaction();
            db::Statement lista(Piso,
                                "select c.COD_CLIENTE, cl.NOM_RAZAO_SOCIAL, c.COD_PEDIDO, i.COD_PROD_EMB, "
                                "p.DES_PRODUTO, l.QTD, l.NUM_LOTE, l.NUM_TRANS_SAI, p.COD_PROD_FORN from "
                                "PEDIDO_ITEM_LOTE l join PEDIDO_CAB c on c.COD_EMP = l.COD_EMP and "
                                "c.COD_PEDIDO = l.COD_PEDIDO join CLIENTE cl on cl.COD_EMP = c.COD_EMP and "
                                "cl.COD_CLIENTE = c.COD_CLIENTE join PRODUTO p on p.COD_EMP = l.COD_EMP and "
                                "p.COD_PRODUTO = l.COD_PRODUTO join PEDIDO_ITEM i on i.COD_EMP = l.COD_EMP "
                                "and i.COD_PEDIDO = l.COD_PEDIDO and i.COD_PRODUTO = l.COD_PRODUTO where "
                                "l.DATA = current_date and l.STATUS = 'M'");
            LeTudo(lista, {});
            // Statements use the report module's own command texts, bound with company 1 and the
            // load, plus series "01" for the manifest's datasets.
            db::Statement mapa(Piso, relatorio.CdsMapaExepedicao.commandText());
            LeTudo(mapa, {1, Carga});
            for (data::ClientDataSet* cds : {&relatorio.CdsRomaneioTotal, &relatorio.CdsRomaneioCargaCidade,
                                             &relatorio.CdsRomaneioCargaCliente,
                                             &relatorio.CdsRomaneioCargaTitulo, &relatorio.cdsRomaneioBoni}) {
                db::Statement st(Piso, cds->commandText());
                LeTudo(st, {1, Carga, QStringLiteral("01")});
            }
            db::Statement cabecalho(Piso, relatorio.SdsNotaCab.commandText());
            db::Statement itens(Piso, relatorio.SdsNotaItens.commandText());
            db::Statement tributos(Piso, relatorio.SdsNotaItensCTF.commandText());
            for (int n : Notas) {
                const QList<db::Value> chave{1, n, QStringLiteral("01")};
                LeTudo(cabecalho, chave);
                LeTudo(itens, chave);
                LeTudo(tributos, chave);
            }
            Piso.commit();
            // Each print's bytes are written once per file it wrote, all to the same path, after
            // the commit.
            for (const Impresso& i : Impressos)
                for (int k = 0; k < i.Impressoes; ++k)
                    GravaBare(Escritorio.Arquivo("Piso/impresso.pdf"), i.Pdf, false);
        });
}
