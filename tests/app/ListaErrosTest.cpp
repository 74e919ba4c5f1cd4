/*
 * Tests TListaErros, the error log kept in LogErr.afb inside a folder. Carrega reads the file, and
 * moves it aside once it is large enough. Adiciona adds a dated line, Linhas gives the lines in
 * text order with repeats dropped, and Salva writes them back. Each test seeds the log or leaves
 * it empty, then loads, adds and saves, and reads the file or reloads it to check the round trip.
 * The failure test checks that a save that cannot be written whole throws sys::IoError with the
 * reason and leaves the earlier file byte for byte, once under a file-size limit and once in a
 * child process on a full disk.
 */
#include "app/ListaErros.h"
#include "DiscoCheio.h"
#include "LimiteDeTamanho.h"
#include "ProcessoFilho.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "platform/sys/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes `lines` lines in the log's own format with CRLF ends; the seconds field cycles through 00
// to 59 and the failure number makes every line distinct, so none is dropped as a repeat on load.
// The ASSERT_TRUE only returns from this void helper when the open fails.
void writeLog(const QString& path, int lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < lines; ++i)
        f.write(QStringLiteral("01/01/2026 10:00:%1 - db::Error  -  falha %2\r\n")
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(i)
                    .toUtf8());
}

QByteArray readLog(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Two lines as an earlier run left them; every failed save must leave exactly these bytes behind.
const QByteArray LogAnterior("01/01/2026 10:00:00 - db::Error  -  falha 0\r\n"
                             "02/01/2026 10:00:00 - db::Error  -  falha 1\r\n");

// The log's save on a disk with no byte free (DiscoCheio.h): what it says and what it leaves.
ZVK_PROCESSO_FILHO(SalvaLogNoDiscoCheio)
{
    // The child works on its own small disk; EnchePasta later fills it so that Salva has no byte
    // free to write.
    const QString pasta = MontaDiscoPequeno();
    QFile anterior(pasta + "/LogErr.afb");
    // Exit code 3 tells the parent that the seed write failed, as distinct from the 0 of a
    // finished run.
    if (!anterior.open(QIODevice::WriteOnly) || anterior.write(LogAnterior) != LogAnterior.size())
        return 3;
    anterior.close();
    TListaErros log;
    // Loading happens before the disk fills, so the save has the two seeded lines plus the new one
    // to write.
    log.Carrega(pasta);
    log.Adiciona(QDateTime(QDate(2026, 3, 5), QTime(14, 1, 2)), "EAbort", "nova falha");
    EnchePasta(pasta);
    // Each outcome is reported as a value rather than asserted here; the parent checks the
    // message, the file and the folder listing.
    try {
        log.Salva();
        Relata("mensagem", "no error");
    } catch (const sys::IoError& e) {
        Relata("mensagem", e.message());
    }
    Relata("log", QString::fromLatin1(readLog(pasta + "/LogErr.afb")));
    Relata("pasta", Conteudo(pasta));
    return 0;
}

} // namespace

// With a fixed time given to Carrega, 6000 lines move the file to a name built from that time
// (day, month, year, then hour_minute_second) and start an empty list; 5999 lines are kept and
// saved back as they were.
TEST(ListaErros, RotatesAtSixThousandLinesNotAtFiveThousandNineHundredNinetyNine)
{
    const QDateTime agora(QDate(2026, 12, 12), QTime(9, 8, 7));
    for (int lines : {5999, 6000}) {
        QTemporaryDir dir;
        writeLog(dir.filePath("LogErr.afb"), lines);
        TListaErros log;
        log.Carrega(dir.path(), agora);
        const bool rotated = QFile::exists(dir.filePath("LogErr12122026_09_08_07.afb"));
        EXPECT_EQ(rotated, lines == 6000) << lines;
        EXPECT_EQ(log.Linhas().size(), lines == 6000 ? 0 : 5999) << lines;
        log.Salva();
        QFile saved(dir.filePath("LogErr.afb"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // Counting '\n' shows the saved file holds exactly the kept lines, and is empty after the
        // move.
        EXPECT_EQ(saved.readAll().count('\n'), lines == 6000 ? 0 : 5999);
    }
}

// Two identical failures give one line, and lines sort as text, so the day-first date puts an
// entry with a smaller day first even when its month is later.
TEST(ListaErros, KeepsOneSortedLinePerFailure)
{
    QTemporaryDir dir;
    TListaErros log;
    log.Carrega(dir.path());
    const QDateTime t(QDate(2026, 3, 5), QTime(14, 1, 2));
    log.Adiciona(t, "EAbort", "Não foi encontrado o arquivo ZVK.ini C:\\ZVK\\Executavel\\Zvk.ini");
    log.Adiciona(t, "EAbort", "Não foi encontrado o arquivo ZVK.ini C:\\ZVK\\Executavel\\Zvk.ini");
    log.Adiciona(QDateTime(QDate(2026, 2, 7), QTime(8, 0)), "db::ServerUnavailable", "unavailable database");
    ASSERT_EQ(log.Linhas().size(), 2);
    // Text order: the day of the month comes first.
    EXPECT_EQ(log.Linhas()[0], "05/03/2026 14:01:02 - EAbort  -  Não foi encontrado o arquivo ZVK.ini "
                               "C:\\ZVK\\Executavel\\Zvk.ini");
    EXPECT_EQ(log.Linhas()[1], "07/02/2026 08:00:00 - db::ServerUnavailable  -  unavailable database");
    log.Salva();

    // Reloading what was saved gives the same list, so the file format round-trips.
    TListaErros again;
    again.Carrega(dir.path());
    EXPECT_EQ(again.Linhas(), log.Linhas());
}

// A database message of several lines is one line of the log: sorting the lines at the next start
// never parts them (its "-..." lines would otherwise sort before every dated line).
TEST(ListaErros, AMessageOfSeveralLinesStaysOneLine)
{
    QTemporaryDir dir;
    TListaErros log;
    log.Carrega(dir.path());
    // The "\n" and "\r\n" breaks, together with the spaces after them, become single spaces, as
    // the expected line shows.
    log.Adiciona(
        QDateTime(QDate(2026, 3, 5), QTime(14, 1, 2)), "db::Error",
        "deadlock\n-update conflicts with concurrent update\r\n  -concurrent transaction number is 51");
    log.Adiciona(QDateTime(QDate(2026, 3, 4), QTime(9, 0)), "EAbort", "outra");
    const QStringList esperado = {
        "04/03/2026 09:00:00 - EAbort  -  outra",
        "05/03/2026 14:01:02 - db::Error  -  deadlock -update conflicts with concurrent update -concurrent "
        "transaction number is 51"};
    EXPECT_EQ(log.Linhas(), esperado);
    log.Salva();
    TListaErros again;
    again.Carrega(dir.path());
    EXPECT_EQ(again.Linhas(), esperado);
}

// A save that cannot be written whole leaves the earlier log as it was and says why: a write that
// fails half-way (the process's file-size limit), and a full disk.
TEST(ListaErros, ASaveThatFailsKeepsTheEarlierLogWhole)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("LogErr.afb");
    writeFile(arquivo, LogAnterior);
    TListaErros log;
    log.Carrega(dir.path());
    log.Adiciona(QDateTime(QDate(2026, 3, 5), QTime(14, 1, 2)), "EAbort", "nova falha");
    {
        // LimiteDeTamanho allows only 10 bytes beyond the old log's size, so writing the
        // three-line file fails partway and the message carries the system's reason.
        LimiteDeTamanho limite(LogAnterior.size() + 10);
        try {
            log.Salva();
            ADD_FAILURE() << "no error";
        } catch (const sys::IoError& e) {
            EXPECT_EQ(e.message(), "Erro de entrada/saída ao gravar o arquivo " + arquivo +
                                       ": Arquivo maior que o permitido");
        }
    }
    EXPECT_EQ(readLog(arquivo), LogAnterior);
    // No temporary or hidden file is left beside the log.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LogErr.afb"});

    QTemporaryDir disco;
    // Runs SalvaLogNoDiscoCheio in a child on a disk of its own; where that cannot be set up, the
    // test is skipped rather than failed.
    const RelatoDisco cheio = ExecutaEmDiscoProprio("SalvaLogNoDiscoCheio", disco.path());
    if (!cheio.Executou)
        GTEST_SKIP() << cheio.Saida.toStdString();
    ASSERT_EQ(cheio.Codigo, 0) << cheio.Saida.toStdString();
    EXPECT_EQ(cheio.Valores["mensagem"], "Erro de entrada/saída ao gravar o arquivo " + disco.path() +
                                             "/LogErr.afb: Espaço em disco insuficiente");
    EXPECT_EQ(cheio.Valores["log"], QString::fromLatin1(LogAnterior));
    // The folder holds only the log and the filler.
    EXPECT_EQ(cheio.Valores["pasta"], "LogErr.afb|enchimento"); // no temporary file left
}
