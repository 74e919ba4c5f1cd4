// The remittance writers against the file they write: 10,000 titles of the selection loaded into
// the client dataset, then the file of each of the six banks built and written, beside a bare loop
// that writes the same bytes (made before the clock) through the same file steps: a temporary file,
// the records one by one, a flush to disk, the rename. Prints both times and their ratio
// (goals: at most 0.2 s, at most 2x the bare loop). The best of twenty runs of each: a busy machine
// spoils a few.
#include "TestDatabase.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "platform/text/IniFile.h"
#include "receivables/RemessaBancos.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Titulos = 10000;
constexpr int Rodadas = 20;

// Titles of the demo account of the bank, issued in 2026, of every demo client.
void insereTitulos(db::Connection& cn, int banco, const char* agencia, const char* conta, int primeiroDoc)
{
    cn.startTransaction();
    db::Statement st(cn,
                     "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_CADASTRO, "
                     "DAT_VENCIMENTO, VLR_TITULO, VLR_JURO_DIARIO, COD_NOSSO_NUMERO, TIP_PGTO, COD_BANCO, "
                     "COD_AGENCIA, COD_CONTA) values (1, :DOC, :PARC, :CLIENTE, :EMISSAO, :VENCIMENTO, "
                     ":VALOR, :JURO, :NOSSO, '1', :BANCO, :AGENCIA, :CONTA)");
    for (int i = 0; i < Titulos; ++i) {
        const QDate emissao = QDate(2027, 1, 1).addDays(i % 300);
        st.bind("DOC", primeiroDoc + i / 3);
        st.bind("PARC", i % 3 + 1);
        st.bind("CLIENTE", 2 + i % 31);
        st.bind("EMISSAO", emissao);
        st.bind("VENCIMENTO", emissao.addDays(30 * (i % 3 + 1)));
        st.bind("VALOR", db::Decimal(10000 + qint64(i) * 37, 2));
        st.bind("JURO", db::Decimal(i % 90, 2));
        // Bank 104's numbers are "14" and 15 digits, as the title form leaves them.
        st.bind("NOSSO", banco == 104 ? QStringLiteral("14%1").arg(100 + i, 15, 10, QLatin1Char('0'))
                                      : QString::number(100 + i));
        st.bind("BANCO", banco);
        st.bind("AGENCIA", QString::fromLatin1(agencia));
        st.bind("CONTA", QString::fromLatin1(conta));
        st.execute();
    }
    cn.commit();
}

// The records one by one into a hidden temporary file, flushed to disk and renamed over the name.
double bare(const QByteArray& registros, const QString& arquivo)
{
    const QByteArray temporario = QFile::encodeName(arquivo + ".tmp");
    QElapsedTimer t;
    t.start();
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (qsizetype i = 0; i < registros.size(); i += 402)
        if (::write(fd, registros.constData() + i, 402) != 402)
            std::perror("write");
    ::fsync(fd);
    ::close(fd);
    std::rename(temporario.constData(), QFile::encodeName(arquivo).constData());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase db;
    TemporaryDrive drive;
    struct Banco
    {
        const LayoutBanco& layout;
        const char* agencia;
        const char* conta;
    };
    const Banco bancos[] = {
        {Layout341(), "1584", "23456"},    {Layout237(), "3110", "0045871"},
        {Layout104(), "2535", "00000721"}, {Layout033(), "4421", "13004567"},
        {Layout001(), "3346", "00098765"}, {Layout756(), "3269", "00012345"},
    };
    for (int i = 0; i < int(std::size(bancos)); ++i)
        insereTitulos(db.connection(), bancos[i].layout.Codigo, bancos[i].agencia, bancos[i].conta,
                      100000 * (i + 1));
    // Bank 033's transmission code, in the installation's settings file.
    QDir().mkpath(drive.file("ZVK/Executavel"));
    text::IniFile(drive.file("ZVK/Executavel/Zvk.ini"))
        .writeString(SecaoCodigoTransmissao033, ChaveCodigoTransmissao033, "44210000784512300000");
    const QString configuracao = QStringLiteral("C:\\ZVK\\Executavel\\Zvk.ini");
    TDMFinanceiro dm(db.connection());

    for (const Banco& b : bancos) {
        data::Params& p = dm.sqdsTitulosremessa.params();
        p.param("DAT_INICIO").setValue(QDate(2027, 1, 1));
        p.param("DAT_FIM").setValue(QDate(2027, 12, 31));
        p.param("COD_BANCO").setValue(b.layout.Codigo);
        p.param("COD_AGENCIA").setValue(QString::fromLatin1(b.agencia));
        p.param("COD_CONTA").setValue(QString::fromLatin1(b.conta));
        dm.cdsTitulosRemessa.close();
        dm.cdsTitulosRemessa.open();
        dm.cdsTitulosRemessa.last(); // every row read before the clock
        dm.LeEmpresaConta(b.layout.Codigo, QString::fromLatin1(b.agencia), QString::fromLatin1(b.conta));

        const QDate hoje(2026, 3, 12);
        RemessaCNAB400 remessa(b.layout, hoje, configuracao);
        double nosso = 1e9, puro = 1e9;
        QByteArray registros;
        for (int r = 0; r < Rodadas; ++r) {
            QElapsedTimer t;
            t.start();
            registros = remessa.Monta(dm.cdsTitulosRemessa, dm.sdsEmpresaConta);
            remessa.Grava(registros);
            nosso = std::min(nosso, t.nsecsElapsed() / 1e6);
            puro = std::min(puro, bare(registros, drive.file("bare.txt")));
        }
        std::printf("bank %d: %d titles, %lld records: writer %.1f ms; bare loop %.1f ms; ratio %.2f "
                    "(goals: <= 200 ms, <= 2.0)\n",
                    b.layout.Codigo, remessa.Quantidade(), static_cast<long long>(registros.size() / 402),
                    nosso, puro, nosso / puro);
    }
    return 0;
}
