#include "app/ListaErros.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

} // namespace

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
        EXPECT_EQ(saved.readAll().count('\n'), lines == 6000 ? 0 : 5999);
    }
}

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

    TListaErros again;
    again.Carrega(dir.path());
    EXPECT_EQ(again.Linhas(), log.Linhas());
}
