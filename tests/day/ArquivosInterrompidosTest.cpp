// A workstation killed (kill -9) at random moments while it writes the day's files through their
// forms: the NF-e requests for the sender and a remittance file of a few thousand titles. Under its
// final name a file is whole or absent, never half-written; the same action run again writes it
// whole. A short run by default; ZVK_FALHAS=<runs> runs longer.
#include "FormTest.h"
#include "ProcessoFilho.h"
#include "ServidorTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "fiscal/FNfe.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Edit.h"
#include "receivables/FGeraRemessa.h"

#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <sys/stat.h>

namespace {

const QStringList Requisicoes = {QStringLiteral("Nfe/Req/N1.ini")};

// The remittance file of the Itaú account as named on the day the test started, handed to the
// workstation (a test starts early enough in its day to end in it).
QString Remessa()
{
    static const QString nome = qEnvironmentVariable(
        "ZVK_REMESSA", QStringLiteral("Itau/C%1C.txt").arg(QDate::currentDate().toString("ddMMyy")));
    return nome;
}

void EscolheNaLista(ui::DBLookupComboBox* Lista, const QString& Texto)
{
    Lista->choose(Lista->findText(Texto));
}

// The files as they stand under their final names ("" for one that is absent).
QMap<QString, QByteArray> Arquivos(const TemporaryDrive& Drive)
{
    QMap<QString, QByteArray> arquivos;
    const QStringList nomes = QStringList(Requisicoes) << Remessa();
    for (const QString& nome : nomes) {
        QFile f(Drive.file(nome));
        arquivos.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return arquivos;
}

// The names in the files' folders that are not a final name. The sender reads every ".ini" of its
// folder, so nothing else may stay there; beside the remittance a hidden temporary of an interrupted
// write may stay (the bank never sees it), but nothing else.
QStringList Sobras(const TemporaryDrive& Drive)
{
    QStringList sobras;
    for (const char* pasta : {"Nfe/Req", "Itau"})
        for (const QString& nome : QDir(Drive.file(pasta)).entryList(QDir::Files | QDir::Hidden)) {
            const QString caminho = QString(pasta) + "/" + nome;
            if (Requisicoes.contains(caminho) || caminho == Remessa() ||
                (pasta == QLatin1String("Itau") &&
                 nome.startsWith("." + QFileInfo(Remessa()).fileName() + ".")))
                continue;
            sobras << caminho;
        }
    return sobras;
}

// The file that stands under a name and when it was written ("" for none): each whole write puts a
// new one there (the number alone is not enough: a file removed before its rewrite frees its number
// for the new one).
QString Gravacao(const QString& Caminho)
{
    struct stat s = {};
    if (::stat(QFile::encodeName(Caminho).constData(), &s) != 0)
        return {};
    return QStringLiteral("%1 %2.%3").arg(s.st_ino).arg(s.st_mtim.tv_sec).arg(s.st_mtim.tv_nsec);
}

} // namespace

// The workstation: the NF-e form writes the request of invoice 1, the remittance form the file of the
// Itaú account for March 2026, again and again (ZVK_UMA_VOLTA: once), saying "volta=<n>" after each
// round that wrote both files anew, and stopping with a complaint after one that did not.
ZVK_PROCESSO_FILHO(EscreveArquivosDoDia)
{
    ui::DialogScript dialogos; // the messages are only kept
    ConfiguraRegional();
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(ParametrosDoFilho());
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    TF_GeraNFE1 nfe;
    nfe.show();
    TF_geraremessa remessa;
    remessa.show();
    EscolheNaLista(remessa.cbxBanco, "ITAU");
    EscolheNaLista(remessa.cbxAgencia, "ANDRE LUIZ PRADO");
    EscolheNaLista(remessa.cbxContaCorrente, "23456");
    remessa.dtpDataInicial->setDate(QDate(2026, 3, 1));
    remessa.dtpDataFinal->setDate(QDate(2026, 3, 31));
    const QString pasta = qEnvironmentVariable("ZVK_DRIVE_C"); // the test's drive, inherited
    QStringList arquivos = QStringList(Requisicoes) << Remessa();
    for (QString& nome : arquivos)
        nome = pasta + "/" + nome;
    for (int volta = 1;; ++volta) {
        QStringList antes;
        for (const QString& arquivo : arquivos)
            antes << Gravacao(arquivo);
        typeOver(nfe.EdtNumNfe, "1");
        click(nfe.btnGerar);
        click(remessa.BitBtn1);
        dialogos.answer(ui::ModalResult::Yes); // "... já existe. Deseja substituí-lo?"
        click(remessa.btnGerar);
        for (qsizetype i = 0; i < arquivos.size(); ++i)
            if (const QString agora = Gravacao(arquivos[i]); agora.isEmpty() || agora == antes[i]) {
                std::printf("volta %d did not write %s (number box \"%s\"; messages: %s)\n", volta,
                            qPrintable(arquivos[i]), qPrintable(nfe.EdtNumNfe->text()),
                            qPrintable(dialogos.messages().join(" | ")));
                std::fflush(stdout);
                return 3;
            }
        dialogos.clear();
        std::printf("volta=%d\n", volta);
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet("ZVK_UMA_VOLTA"))
            return 0;
    }
}

TEST(ArquivosInterrompidos, AKilledWorkstationLeavesEachFileWholeOrAbsentAndTheNextRunWritesIt)
{
    const int execucoes =
        qEnvironmentVariableIntValue("ZVK_FALHAS") > 0 ? qEnvironmentVariableIntValue("ZVK_FALHAS") : 3;
    QMap<QString, QByteArray> inteiros; // the files a whole run writes
    for (int execucao = 0; execucao < execucoes; ++execucao) {
        SCOPED_TRACE(execucao);
        TestDatabase db;
        TemporaryDrive drive;
        ASSERT_TRUE(QDir().mkpath(drive.file("Nfe/Req")));
        {
            // A remittance of some thousands of titles: long enough to be caught in its middle.
            db::Connection& cn = db.connection();
            cn.startTransaction();
            db::Statement titulo(
                cn,
                "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, COD_VENDEDOR, "
                "DAT_CADASTRO, DAT_VENCIMENTO, VLR_FATURA, VLR_TITULO, DES_OBS, COD_NOSSO_NUMERO, "
                "VLR_JURO_DIARIO, TIP_PGTO, COD_USUARIO, COD_BANCO, PERC_MULTA, DIGITO_AGENCIA, "
                "COD_NOTA_FISCAL, COD_AGENCIA, COD_CONTA, STA_CANCELADO) values (1, :DOC, 1, :CLIENTE, 1, "
                "'2026-03-10', '2026-04-10', :VALOR, :VALOR, 'Gerado pelo Sistema', :NOSSO, 0.05, '1', 1, "
                "341, 2, '0', :DOC, '1584', '23456', 'N')");
            for (int i = 0; i < 3000; ++i) {
                titulo.bindAll({90000 + i, 2 + i % 20, 100 + i, 1000 + i});
                titulo.execute();
            }
            cn.commit();
            cn.close(); // the server opens the file alone
        }
        ServidorTeste servidor;
        ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
        const QMap<QString, QString> ambiente = {{"ZVK_BANCO_FILHO", servidor.linhas(db)},
                                                 {"ZVK_REMESSA", Remessa()}};

        // Killed at a random moment of a run, after a first whole one.
        QProcess filho;
        IniciaFilho(filho, "EscreveArquivosDoDia", ambiente);
        ASSERT_TRUE(filho.waitForStarted(10000));
        QString saida; // what the workstation said
        auto voltas = [&filho, &saida]() {
            saida += QString::fromUtf8(filho.readAll());
            const auto todas = QRegularExpression("volta=(\\d+)").globalMatch(saida);
            int n = 0;
            for (auto it = todas; it.hasNext();)
                n = it.next().captured(1).toInt();
            return n;
        };
        const QDeadlineTimer limite(120000);
        while (voltas() < 1 && filho.state() == QProcess::Running && !limite.hasExpired())
            filho.waitForReadyRead(100);
        ASSERT_GE(voltas(), 1) << saida.toStdString();
        if (inteiros.isEmpty())
            inteiros = Arquivos(drive);
        QElapsedTimer relogio;
        relogio.start();
        while (voltas() < 2 && filho.state() == QProcess::Running && !limite.hasExpired())
            filho.waitForReadyRead(100);
        ASSERT_GE(voltas(), 2) << saida.toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(qMax<qint64>(1, relogio.elapsed())));
        filho.kill();
        filho.waitForFinished(10000);
        ASSERT_EQ(filho.exitStatus(), QProcess::CrashExit);

        for (const auto& [nome, bytes] : Arquivos(drive).asKeyValueRange())
            EXPECT_TRUE(bytes.isEmpty() || bytes == inteiros.value(nome))
                << nome.toStdString() << ": " << bytes.size() << " of " << inteiros.value(nome).size();

        // The same action again: every file whole, nothing but them left in the folders.
        QMap<QString, QString> umaVolta = ambiente;
        umaVolta.insert("ZVK_UMA_VOLTA", "1");
        QProcess de_novo;
        IniciaFilho(de_novo, "EscreveArquivosDoDia", umaVolta);
        ASSERT_TRUE(de_novo.waitForFinished(120000));
        ASSERT_EQ(de_novo.exitCode(), 0) << de_novo.readAll().toStdString();
        EXPECT_EQ(Arquivos(drive), inteiros);
        EXPECT_EQ(Sobras(drive), QStringList());
    }
    // What a whole run writes: the request, and every record of the remittance, one detail a title.
    EXPECT_TRUE(inteiros.value(Requisicoes[0]).startsWith("[ide]\r\n"));
    QList<QByteArray> registros = inteiros.value(Remessa()).split('\n');
    ASSERT_EQ(registros.takeLast(), QByteArray());
    int detalhes = 0;
    for (const QByteArray& r : registros) {
        ASSERT_EQ(r.size(), 401);
        detalhes += r.startsWith('1');
    }
    EXPECT_EQ(detalhes, 3003); // and the demo's three of March
}
