/*
 * Drives the day's file steps through the program's own forms and times them, then times a floor
 * for each that does the same reads with bare prepared statements and writes the same bytes with
 * GravaBare. Each Escreve function clears the dialog script and checks its messages to confirm
 * that the form succeeded. Its Piso counterpart takes what that function returned (invoice numbers
 * and file names, or the remittances) and reads the written files before timing, so the floor's
 * bytes match the program's.
 */
#include "Arquivos.h"

#include "Apoio.h"

#include "FormTest.h"
#include "comum/U_DMAcao.h"
#include "fiscal/FNfe.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "receivables/FGeraRemessa.h"

#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <stdexcept>

QStringList EscreveRequisicoes(Escritorio& Escritorio, const QList<int>& Notas, Passo& Medida)
{
    ui::DialogScript& dialogos = Escritorio.Dialogos;
    // Cleared so that the check below sees only this run's messages.
    dialogos.clear();
    TF_GeraNFE1 form;
    activate(form);
    Medida.Mede([&] {
        for (int nota : Notas) {
            form.EdtNumNfe->clear(); // the box takes only digits and backspace
            type(form.EdtNumNfe, QString::number(nota));
            click(form.btnGerar);
        }
    });
    // There must be exactly one success message per invoice; anything else throws with the first
    // 500 characters of what the dialogs said.
    if (dialogos.messages() !=
        QStringList(Notas.size(), QStringLiteral("Arquivo da Nota Fiscal Gerado com sucesso !")))
        throw std::runtime_error(
            ("request files: " + dialogos.messages().join(" | ").left(500)).toStdString());
    QStringList arquivos;
    // The names are built from the invoice numbers, not looked up; PisoRequisicoes reads them back
    // from the drive.
    for (int nota : Notas)
        arquivos << QString("Nfe/Req/N%1.ini").arg(nota);
    return arquivos;
}

void PisoRequisicoes(db::Connection& Piso, Escritorio& Escritorio, const QList<int>& Notas,
                     const QStringList& Arquivos, Passo& Medida)
{
    // Read before MedePiso so that file reading stays out of the timed floor.
    QList<QByteArray> bytes;
    for (const QString& a : Arquivos)
        bytes << LeArquivo(Escritorio.Arquivo(a));
    TDMCadastro& c = *DMCadastro;
    Medida.MedePiso("each invoice's four queries read by prepared statements, the same bytes written "
                    "(a new file, its bytes, a flush to disk, the rename)",
                    [&] {
                        Piso.startTransaction();
                        // Each writer query is prepared once and rebound for every invoice.
                        db::Statement cabecalho(Piso, c.SqlDsNfe.commandText());
                        db::Statement itens(Piso, c.SQLDsNfeItens.commandText());
                        db::Statement transportadora(Piso, c.SqlDsNfeTransp.commandText());
                        db::Statement duplicatas(Piso, c.SqlDsCobrDup.commandText());
                        for (int nota : Notas) {
                            // The header and item queries take the three key values plus "NF"; the
                            // carrier and duplicate queries take the key alone.
                            const QList<db::Value> chave{1, nota, QStringLiteral("01")};
                            LeTudo(cabecalho, chave + QList<db::Value>{QStringLiteral("NF")});
                            LeTudo(itens, chave + QList<db::Value>{QStringLiteral("NF")});
                            LeTudo(transportadora, chave);
                            LeTudo(duplicatas, chave);
                        }
                        // Committed before the files are written, so the writes fall outside the
                        // transaction.
                        Piso.commit();
                        for (int i = 0; i < Arquivos.size(); ++i)
                            GravaBare(Escritorio.Arquivo("Piso/" + QFileInfo(Arquivos[i]).fileName()),
                                      bytes[i], true);
                    });
}

QList<Remessa> EscreveRemessas(Escritorio& Escritorio, Passo& Medida)
{
    const QString hoje = QDate::currentDate().toString("ddMMyy");
    QList<Remessa> remessas{
        {341, "ITAU", "1584", "ANDRE LUIZ PRADO", "23456", 0, "Itau/C" + hoje + "C.txt"},
        {237, "BRADESCO", "3110", "SILVIA REGINA TAVARES", "0045871", 7, "Bradesco/CB" + hoje + ".REM"}};
    ui::DialogScript& dialogos = Escritorio.Dialogos;
    Medida.Mede([&] {
        // The title form left its bank's agencies and accounts on the shared lists, as it does; the user
        // looks the accounts up in their registration, which shows every one again.
        dialogos.answerForm([](ui::Form& f) { f.close(); });
        DMAcao->actContaCorrente->execute();
        TF_geraremessa form;
        activate(form);
        for (Remessa& r : remessas) {
            // Cleared for each bank so that lastMessage below belongs to this bank's file.
            dialogos.clear();
            Escolhe(form.cbxBanco, r.Nome);
            Escolhe(form.cbxAgencia, r.Gerente);
            Escolhe(form.cbxContaCorrente, r.Conta);
            // Itaú's DiasAtras of 0 gives a range of today alone; Bradesco's 7 reaches back a
            // week.
            form.dtpDataInicial->setDate(QDate::currentDate().addDays(-r.DiasAtras));
            form.dtpDataFinal->setDate(QDate::currentDate());
            click(form.BitBtn1);
            click(form.btnGerar);
            const QString mensagem = dialogos.lastMessage();
            const int i = mensagem.indexOf("Quantidade de Titulos: ");
            if (!mensagem.startsWith("Remessa gerada com sucesso") || i < 0)
                throw std::runtime_error(("remittance " + r.Nome + ": " + mensagem).toStdString());
            // The count is what follows the 23-character label, up to the first carriage return;
            // "...Quantidade de Titulos: 12\r..." gives 12, and a non-number gives 0.
            r.Titulos = mensagem.mid(i + 23).section(u'\r', 0, 0).toInt();
        }
    });
    return remessas;
}

void PisoRemessas(db::Connection& Piso, Escritorio& Escritorio, const QList<Remessa>& Remessas, Passo& Medida)
{
    QList<QByteArray> bytes;
    for (const Remessa& r : Remessas)
        bytes << LeArquivo(Escritorio.Arquivo(r.Arquivo));
    const QString selecao = DMFinanceiro->sqdsTitulosremessa.commandText();
    Medida.MedePiso("each file's selection read by a prepared statement, the same bytes written record by "
                    "record (a new file, a flush to disk, the rename)",
                    [&] {
                        Piso.startTransaction();
                        db::Statement titulos(Piso, selecao);
                        // One prepared selection serves both banks, bound with the first and last
                        // issue dates, the bank, the agency and the account.
                        for (const Remessa& r : Remessas)
                            LeTudo(titulos, {QDate::currentDate().addDays(-r.DiasAtras), QDate::currentDate(),
                                             r.Banco, r.Agencia, r.Conta});
                        Piso.commit();
                        // Each file is written in 402-byte pieces, one write call per record.
                        for (int i = 0; i < Remessas.size(); ++i)
                            GravaBare(Escritorio.Arquivo("Piso/" + QFileInfo(Remessas[i].Arquivo).fileName()),
                                      bytes[i], true, 402);
                    });
}
