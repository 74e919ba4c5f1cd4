// The remittance form as the user drives it on the demo database: the titles it loads, the file it
// writes under drive C, what it says, and that it changes no row.
#include "receivables/FGeraRemessa.h"
#include "FormTest.h"
#include "QtPrinters.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "platform/text/IniFile.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "receivables/RemessaBancos.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class GeraRemessaTest : public FormTest
{
protected:
    TemporaryDrive drive;

    // The financial module is built on the principal module's connection, so the principal module
    // must exist and be open first.
    void SetUp() override
    {
        ConfiguraRegional();
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
        ControleAcesso.CodUsuario = 1;
        ControleAcesso.CodEmp = 1;
    }
    void TearDown() override
    {
        // Reset in the reverse order of creation, so the financial module goes while the
        // connection it was built on still exists.
        DMFinanceiro.reset();
        DMPrincipal.reset();
        // ControleAcesso is global, and a default-constructed value keeps user 1 and company 1
        // from reaching the next test.
        ControleAcesso = TControleAcesso();
        FormTest::TearDown();
    }

    // The user picks an item of a list by its text.
    static void escolhe(ui::DBLookupComboBox* lista, const QString& texto)
    {
        // findText gives -1 when no item has the text.
        const int linha = lista->findText(texto);
        // An ASSERT in this void helper returns only from the helper when it fails. choose is then
        // skipped, and the test goes on and reports the missing text.
        ASSERT_GE(linha, 0) << texto.toStdString();
        lista->choose(linha);
    }

    // Bank, agency (by its manager), account and period chosen, then the load button.
    void carrega(TF_geraremessa& form, const QString& banco, const QString& gerente, const QString& conta,
                 QDate inicio = QDate(2026, 3, 1), QDate fim = QDate(2026, 3, 31))
    {
        escolhe(form.cbxBanco, banco);
        escolhe(form.cbxAgencia, gerente);
        escolhe(form.cbxContaCorrente, conta);
        // The default period, 2026-03-01 to 2026-03-31, covers the titles the tests expect, for
        // example 1501/1, 1502/1 and 1502/2 for Itau.
        form.dtpDataInicial->setDate(inicio);
        form.dtpDataFinal->setDate(fim);
        // BitBtn1 loads the titles. Generating goes through btnGerar, which a successful load
        // turns on.
        click(form.BitBtn1);
    }
    void carregaItau(TF_geraremessa& form, QDate inicio = QDate(2026, 3, 1), QDate fim = QDate(2026, 3, 31))
    {
        carrega(form, "ITAU", "ANDRE LUIZ PRADO", "23456", inicio, fim);
    }

    // The "doc/parc" of the titles on the grid.
    static QStringList titulos()
    {
        QStringList t;
        data::ClientDataSet& cds = DMFinanceiro->cdsTitulosRemessa;
        // Before any load the dataset is closed, and an empty list is returned instead of reading
        // it.
        if (!cds.isActive())
            return t;
        // Reads the view rows in the order the grid shows them. Document 1502 with parcel 2
        // becomes "1502/2".
        for (int i = 0; i < cds.viewCount(); ++i)
            t << cds.viewValue(i, cds.field("COD_DOC")).toString() + "/" +
                     cds.viewValue(i, cds.field("COD_PARC")).toString();
        return t;
    }

    void executa(const QString& sql)
    {
        // Uses the test database's connection, which is separate from the one the data modules
        // opened.
        db::Statement st(db.connection(), sql);
        st.execute();
    }

    // Every row of the titles and the accounts, as text: what a file must leave as it was.
    QString linhas()
    {
        QString texto;
        // Ordering by the first four columns keeps the text the same across reads, so two
        // snapshots differ only when a value changed.
        for (const char* tabela : {"CONTA_RECEBER", "CONTA_CORRENTE"}) {
            db::Statement st(db.connection(),
                             QStringLiteral("select * from %1 order by 1, 2, 3, 4").arg(tabela));
            st.execute();
            while (st.next())
                for (const db::Value& v : st.row())
                    texto += v.toString() + u'|';
        }
        return texto;
    }

    QByteArray le(const QString& relativo) const
    {
        QFile f(drive.file(relativo));
        // A file that cannot be opened reads as "<nenhum>", so a missing file never equals the
        // emptied file checked after a refused overwrite.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nenhum>");
    }
    // The entries of a folder of drive C, hidden ones too.
    QStringList pasta(const QString& relativo) const
    {
        // Hidden and system entries are listed so that a leftover temporary file would show, while
        // "." and ".." are not listed. A folder that does not exist lists nothing.
        return QDir(drive.file(relativo))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Gives day, month and two-digit year, the form used in the file names and headers: 5 March
    // 2026 gives "050326".
    static QString hoje() { return QDate::currentDate().toString("ddMMyy"); }

    // The installation's settings file with bank 033's transmission code.
    void instalacao(const QString& codigo)
    {
        // The folder must exist before the ini file can be written into it.
        ASSERT_TRUE(QDir().mkpath(drive.file("ZVK/Executavel")));
        // The form reads this file once ArquivoConfiguracao is set to C:\ZVK\Executavel\Zvk.ini.
        // The section and key are the ones the Santander message quotes, [Remessa] and
        // CodigoTransmissao033.
        text::IniFile(drive.file("ZVK/Executavel/Zvk.ini"))
            .writeString(SecaoCodigoTransmissao033, ChaveCodigoTransmissao033, codigo);
    }
};

} // namespace

TEST_F(GeraRemessaTest, TheDemoTitlesOfItauAreLoadedAndWrittenAndNoRowChanges)
{
    // Taken before the form opens, so anything that the load or either generation writes to the
    // titles or the accounts would show in the last comparison.
    const QString antes = linhas();
    TF_geraremessa form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Z.V.K - [Gera remessa bancaria]");
    // Nothing has been loaded yet, so there is nothing to write.
    EXPECT_FALSE(form.btnGerar->isEnabled());
    EXPECT_EQ(form.dtpDataInicial->date(), QDate::currentDate());
    // This is the March 2026 Itau load, and a load that finds titles is expected to show no
    // message.
    carregaItau(form);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(form.edtCodBanco->text(), "341");
    EXPECT_EQ(form.edtCodAgencia->text(), "1584");
    EXPECT_EQ(titulos(), (QStringList{"1501/1", "1502/1", "1502/2"}));
    EXPECT_EQ(form.grdTitulos->columnTitle(form.grdTitulos->columnOfField("VLR_TITULO")), "Valor Titulo");
    // The send date is a field of the dataset but is hidden from the grid.
    EXPECT_FALSE(form.grdTitulos->column(form.grdTitulos->columnOfField("DATA_ENVIO_REMESSA")).visible);
    ASSERT_TRUE(form.btnGerar->isEnabled());
    EXPECT_TRUE(savePicture(form, "gera_remessa.png"));

    // This writes C:\Itau\C<ddMMyy>C.txt. The message gives the folder and name, the count and the
    // total, separated by \r, with a comma as the decimal mark.
    click(form.btnGerar);
    const QString arquivo = "Itau/C" + hoje() + "C.txt";
    EXPECT_EQ(dialogs.lastMessage(),
              "Remessa gerada com sucesso\rNo diretorio C:\\Itau\\C" + hoje() +
                  "C.txt\rQuantidade de Titulos: 3\rValor total da Remessa: R$ 2084,56");
    const QByteArray primeiro = le(arquivo);
    // The length is a multiple of 402, seven times over for these three titles.
    ASSERT_EQ(primeiro.size(), 7 * 402);
    // Offset 94 is the 95th byte, where the header holds today's date as ddMMyy.
    EXPECT_EQ(primeiro.mid(94, 6), hoje().toLatin1()); // the header's date
    EXPECT_EQ(pasta("Itau"), QStringList{"C" + hoje() + "C.txt"});
    EXPECT_EQ(linhas(), antes); // titles not marked, counters not advanced

    // The same day again: "Não" keeps the file, "Sim" writes it anew.
    QFile(drive.file(arquivo)).open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The file was just emptied, so an empty read after "Não" shows that the form left it alone. A
    // new write would bring back the 7 × 402 bytes.
    dialogs.answer(ui::ModalResult::No);
    click(form.btnGerar);
    EXPECT_EQ(dialogs.last()->text,
              "O arquivo C:\\Itau\\C" + hoje() + "C.txt já existe. Deseja substituí-lo?");
    EXPECT_EQ(le(arquivo), QByteArray());
    dialogs.answer(ui::ModalResult::Yes);
    // After "Sim" the file is written again, byte for byte as the first time, because the same
    // titles and date go into it.
    click(form.btnGerar);
    EXPECT_EQ(le(arquivo), primeiro);
    EXPECT_EQ(dialogs.lastMessage().left(26), "Remessa gerada com sucesso");
}

TEST_F(GeraRemessaTest, TheBradescoFileAndItsMessage)
{
    TF_geraremessa form;
    form.show();
    // Bradesco's file is named CB<ddMMyy>.REM, and its total shows as "2869", with no decimal
    // part.
    carrega(form, "BRADESCO", "SILVIA REGINA TAVARES", "0045871");
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(), "Remessa gerada com sucesso\rNo diretorio C:\\Bradesco\\CB" + hoje() +
                                         ".REM\rQuantidade de Titulos: 3\rValor total da Remessa: R$ 2869");
    // This file has five blocks of 402 bytes, where the Itau file for the same three titles has
    // seven.
    EXPECT_EQ(le("Bradesco/CB" + hoje() + ".REM").size(), 5 * 402);
}

// Each of the other banks from its list item (codes 33 and 1 included): the file in its folder, its
// message, and the account's run counter as the account row holds it when the file is written.
TEST_F(GeraRemessaTest, TheFilesOfCaixaSantanderBancoDoBrasilAndSicoob)
{
    struct Caso
    {
        const char* banco;
        const char* gerente;
        const char* conta;
        QString arquivo; // as the message shows it, below drive C
        const char* total;
        int inicioRemessa, tamanhoRemessa; // the run counter in the header (0: none)
    };
    // All cases run in this order on one form, and each reloads its own bank before writing.
    const Caso casos[] = {
        {"CAIXA ECON FEDERAL", "EDUARDO MACHADO", "00000721", "Caixa\\CB" + hoje() + ".REM", "3312,25", 390,
         5},
        {"SANTANDER", "CRISTINA VALADARES", "13004567", "Santander\\S" + hoje() + "S.txt", "400", 0, 0},
        {"BANCO DO BRASIL", "RICARDO FONSECA", "00098765", "BBrasil\\BB" + hoje() + ".REM", "5471,74", 101,
         7},
        {"SICOOB", "LEANDRO PIRES", "00012345", "Sicoob\\CB" + hoje() + ".REM", "4340,35", 101, 7},
    };
    // This is a 20-character code. The next test gives 19 characters and is refused.
    instalacao("44210000784512300000");
    TF_geraremessa form;
    // Points the form at the ini file written just above on the temporary drive.
    form.ArquivoConfiguracao = "C:\\ZVK\\Executavel\\Zvk.ini";
    form.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        carrega(form, c.banco, c.gerente, c.conta);
        // Another workstation titles a run after the load: the file carries the counter it left.
        executa(QStringLiteral("update CONTA_CORRENTE set COD_REMESSA = 7 where COD_CONTA_CORRENTE = '%1'")
                    .arg(c.conta));
        // The snapshot is taken after the counter update, so only what the generation itself does
        // is compared.
        const QString antes = linhas();
        click(form.btnGerar);
        EXPECT_EQ(dialogs.lastMessage(), "Remessa gerada com sucesso\rNo diretorio C:\\" + c.arquivo +
                                             "\rQuantidade de Titulos: 3\rValor total da Remessa: R$ " +
                                             c.total);
        // The message shows the path with backslashes, and the drive is read with forward slashes.
        const QByteArray arquivo = le(QString(c.arquivo).replace(u'\\', u'/'));
        ASSERT_EQ(arquivo.size(), 5 * 402);
        EXPECT_EQ(arquivo.mid(94, 6), hoje().toLatin1());
        // Santander has 0 in the table, so it has no counter to check.
        if (c.inicioRemessa > 0) {
            // The table's positions are 1-based. For Caixa, 390 and 5 mean offset 389 and the
            // bytes "00007", which is the counter set to 7 above, padded with zeros.
            EXPECT_EQ(arquivo.mid(c.inicioRemessa - 1, c.tamanhoRemessa),
                      QByteArray(c.tamanhoRemessa - 1, '0') + "7");
        }
        EXPECT_EQ(linhas(), antes);
    }
    // Sicoob's service name as the bank reads it.
    EXPECT_EQ(le("Sicoob/CB" + hoje() + ".REM").mid(11, 15), "COBRAN\xC7"
                                                             "A       ");
}

TEST_F(GeraRemessaTest, SantanderWithoutTheTransmissionCodeAndARefusedSicoobFileWriteNothing)
{
    instalacao("4421000078451230000"); // 19 characters
    TF_geraremessa form;
    form.ArquivoConfiguracao = "C:\\ZVK\\Executavel\\Zvk.ini";
    form.show();
    carrega(form, "SANTANDER", "CRISTINA VALADARES", "13004567");
    // The Santander load itself succeeds. The refusal comes only on generating, and it names the
    // account, positions 27-46, the value, its length and where to set it.
    click(form.btnGerar);
    EXPECT_EQ(
        dialogs.lastMessage(),
        "Remessa do banco 033 não gerada. Corrija os cadastros:\rConta 13004567 - Código de transmissão "
        "(27-46): 4421000078451230000 tem 19 posições e deve ter 20 (seção [Remessa], chave "
        "CodigoTransmissao033 de C:\\ZVK\\Executavel\\Zvk.ini)");
    // Nothing was written into the Santander folder.
    EXPECT_TRUE(pasta("Santander").isEmpty());

    // A nosso número of 10000000 reaches the Sicoob limit that the message states, since the value
    // must be below it.
    executa("update CONTA_RECEBER set COD_NOSSO_NUMERO = '10000000' where COD_DOC = 3702");
    // Taken after the update, so the comparison covers only the refused generation.
    const QString antes = linhas();
    carrega(form, "SICOOB", "LEANDRO PIRES", "00012345");
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(),
              "Remessa do banco 756 não gerada. Corrija os cadastros:\rTítulo 3702/1 - "
              "Nosso número (63-73): 10000000 deve ser menor que 10000000");
    // The refusal comes before even the folder is made.
    EXPECT_FALSE(QFileInfo::exists(drive.file("Sicoob")));
    EXPECT_EQ(linhas(), antes);
}

TEST_F(GeraRemessaTest, AnEmptySearchFieldStopsTheLoad)
{
    TF_geraremessa form;
    form.show();
    activate(form);
    // The bank list is left empty while the agency and the account are chosen.
    escolhe(form.cbxAgencia, "ANDRE LUIZ PRADO");
    escolhe(form.cbxContaCorrente, "23456");
    click(form.BitBtn1);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"É necessario que todos os campos da pesquisa estejam preenchidos ..."});
    // The load stops before the dataset is opened, and focus goes to the bank list.
    EXPECT_FALSE(DMFinanceiro->cdsTitulosRemessa.isActive());
    EXPECT_EQ(QApplication::focusWidget(), form.cbxBanco);
    EXPECT_FALSE(form.btnGerar->isEnabled());
}

TEST_F(GeraRemessaTest, BothDaysOfThePeriodCountAndAStartAfterTheEndFindsNothing)
{
    TF_geraremessa form;
    form.show();
    activate(form);
    // A period that starts and ends on the same day still finds 1501/1, so both ends count.
    carregaItau(form, QDate(2026, 3, 2), QDate(2026, 3, 2));
    EXPECT_EQ(titulos(), QStringList{"1501/1"});
    carregaItau(form, QDate(2026, 3, 3), QDate(2026, 3, 5));
    EXPECT_EQ(titulos(), (QStringList{"1502/1", "1502/2"}));
    EXPECT_TRUE(form.btnGerar->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A start after the end is not swapped: the load finds nothing and says so.
    carregaItau(form, QDate(2026, 3, 5), QDate(2026, 3, 2));
    EXPECT_EQ(dialogs.messages(), QStringList{"Títulos não encontrado !"});
    EXPECT_EQ(QApplication::focusWidget(), form.cbxBanco);
    EXPECT_FALSE(form.btnGerar->isEnabled()); // an empty load leaves nothing to write
}

TEST_F(GeraRemessaTest, PaidCancelledUnnumberedAndOtherTitlesStayOutAndAClientWithoutDistrictIsNamed)
{
    const QString colunas =
        "COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_CADASTRO, DAT_VENCIMENTO, VLR_TITULO, "
        "COD_NOSSO_NUMERO, TIP_PGTO, COD_BANCO, COD_AGENCIA, COD_CONTA";
    // These are four Itau titles with the demo account and period, each kept out for one reason:
    // 1601 is paid and 1602 cancelled by the updates below, 1603 has no nosso número, and 1604 has
    // TIP_PGTO 2 instead of 1.
    const char* titulosFora[] = {
        "1, 1601, 1, 2, '2026-03-02', '2026-04-01', 10, '4', '1', 341, '1584', '23456'", // paid below
        "1, 1602, 1, 2, '2026-03-02', '2026-04-01', 10, '5', '1', 341, '1584', '23456'", // cancelled below
        "1, 1603, 1, 2, '2026-03-02', '2026-04-01', 10, null, '1', 341, '1584', '23456'",
        "1, 1604, 1, 2, '2026-03-02', '2026-04-01', 10, '6', '2', 341, '1584', '23456'",
    };
    for (const char* valores : titulosFora)
        executa(QStringLiteral("insert into CONTA_RECEBER (%1) values (%2)").arg(colunas, valores));
    executa("update CONTA_RECEBER set DAT_PGTO_TOTAL = '2026-03-10' where COD_DOC = 1601");
    executa("update CONTA_RECEBER set STA_CANCELADO = 'S' where COD_DOC = 1602");
    // Going by the message expected below, this leaves client 32 without a district or city, so
    // its title 1501/1 stays out and is named while the load still goes ahead.
    executa("update CLIENTE set COD_SETOR = 999 where COD_CLIENTE = 32");

    TF_geraremessa form;
    form.show();
    carregaItau(form);
    EXPECT_EQ(titulos(), (QStringList{"1502/1", "1502/2"}));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Títulos que ficam fora da remessa porque o cliente não tem bairro ou cidade "
                          "cadastrados:\rTítulo 1501/1 - cliente 32"});
}

TEST_F(GeraRemessaTest, GeneratingFollowsTheLastLoadOnly)
{
    TF_geraremessa form;
    form.show();
    carregaItau(form);
    ASSERT_TRUE(form.btnGerar->isEnabled());
    // Any change to the search after a load turns generating off, here a change of the end date.
    form.dtpDataFinal->setDate(QDate(2026, 3, 30));
    EXPECT_FALSE(form.btnGerar->isEnabled());
    // Loading again with the new period turns generating back on.
    click(form.BitBtn1);
    ASSERT_TRUE(form.btnGerar->isEnabled());
    escolhe(form.cbxBanco, "BRADESCO");
    EXPECT_FALSE(form.btnGerar->isEnabled());
    // A click on the disabled button writes neither the new bank's file nor the Itau one loaded
    // before.
    click(form.btnGerar); // nothing: the button is off
    EXPECT_TRUE(pasta("Bradesco").isEmpty());
    EXPECT_TRUE(pasta("Itau").isEmpty());
}

TEST_F(GeraRemessaTest, ABankWithoutAFileOfItsOwnSaysSo)
{
    // Bank 422 gets an agency, an account and one title, all inserted directly. The form can load
    // this bank but has no remittance file for it.
    executa("insert into BANCO (COD_BANCO, NOM_BANCO, STA_ATIVO) values (422, 'SAFRA', 'S')");
    executa("insert into AGENCIA (COD_BANCO, COD_AGENCIA, NOM_GERENTE, STA_ATIVO) values (422, '0101', "
            "'HELENA CASTRO', 'S')");
    executa("insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
            "COD_TIP_DOC) values (1, 422, '0101', '77001', '1', 1)");
    executa(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_CADASTRO, DAT_VENCIMENTO, "
        "VLR_TITULO, COD_NOSSO_NUMERO, TIP_PGTO, COD_BANCO, COD_AGENCIA, COD_CONTA) values (1, 4001, 1, 2, "
        "'2026-03-04', '2026-04-03', 90, '1', '1', 422, '0101', '77001')");
    for (data::ClientDataSet* lista :
         {&DMFinanceiro->CdsBanco, &DMFinanceiro->CdsAgencia, &DMFinanceiro->CdsContaCorrente})
        lista->close(); // read again when the form opens

    TF_geraremessa form;
    form.show();
    carrega(form, "SAFRA", "HELENA CASTRO", "77001");
    EXPECT_EQ(titulos(), QStringList{"4001/1"});
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(), "Não há arquivo de remessa para o banco 422.");
    // Nothing at all was created on the drive, not even a folder.
    EXPECT_TRUE(QDir(drive.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(GeraRemessaTest, ARefusedFileLeavesTheEarlierFileWholeAndNoTemporaryFile)
{
    // An earlier file with today's name is put in place first, holding text that is not a
    // remittance.
    const QString arquivo = "Itau/C" + hoje() + "C.txt";
    QDir().mkpath(drive.file("Itau"));
    QFile anterior(drive.file(arquivo));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("ainda nao enviado ao banco");
    anterior.close();
    // This nosso número has nine digits, one more than positions 63-70 of Itau's file can hold.
    executa("update CONTA_RECEBER set COD_NOSSO_NUMERO = '123456789' where COD_DOC = 1501");

    TF_geraremessa form;
    form.show();
    carregaItau(form);
    // The answer to replacing the earlier file is "Sim", so the refusal must come from the title
    // check and not from the user.
    dialogs.answer(ui::ModalResult::Yes);
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(),
              "Remessa do banco 341 não gerada. Corrija os cadastros:\rTítulo 1501/1 - "
              "Nosso número (63-70): 123456789 não cabe em 8 posições");
    // The earlier file keeps its text and stays the only entry in the folder.
    EXPECT_EQ(le(arquivo), "ainda nao enviado ao banco");
    EXPECT_EQ(pasta("Itau"), QStringList{"C" + hoje() + "C.txt"});
}

TEST_F(GeraRemessaTest, AFolderThatCannotBeMadeOrAFolderInThePlaceOfTheFileGivesTheIoMessage)
{
    TF_geraremessa form;
    form.show();
    carregaItau(form);
    {
        // A plain file named Itau takes the place of the folder, and the inner block closes it
        // before the click.
        QFile ocupa(drive.file("Itau"));
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    }
    click(form.btnGerar);
    // The cause, and the folder and file as the program shows them elsewhere.
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8(
                  "Erro de entrada/saída ao criar a pasta C:\\Itau: Parte do caminho não é uma pasta"));
    // I/O failures are shown with the error icon.
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);

    // The plain file gives way to a folder that has the output file's own name.
    QFile::remove(drive.file("Itau"));
    ASSERT_TRUE(QDir().mkpath(drive.file("Itau/C" + hoje() + "C.txt")));
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Erro de entrada/saída ao gravar o arquivo C:\\Itau\\C") + hoje() +
                  "C.txt: Existe uma pasta com esse nome");
    EXPECT_EQ(pasta("Itau"), QStringList{"C" + hoje() + "C.txt"}); // no temporary file left
}

TEST_F(GeraRemessaTest, AnAccountOfTwoCompaniesWritesNoFile)
{
    // Company 2 is added, and its account uses the same bank, agency and account number as company
    // 1's Itau account.
    executa("insert into EMPRESA (COD_EMP, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF, COD_CNPJ) "
            "values (2, 'FILIAL NORTE LTDA', 1, 1, 'GO', '52.184.739/0002-93')");
    executa(
        "insert into CONTA_CORRENTE (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE, COD_NOSSO_NUM, "
        "COD_TIP_DOC, DIGITO_CONTA_CORRENTE, CARTEIRA) values (2, 341, '1584', '23456', '0', 1, '7', '109')");
    TF_geraremessa form;
    form.show();
    carregaItau(form);
    // The refusal names the account and the agency, and no file is written.
    click(form.btnGerar);
    EXPECT_EQ(dialogs.lastMessage(), "Remessa do banco 341 não gerada. A conta 23456 da agência 1584 está "
                                     "cadastrada em mais de uma empresa.");
    EXPECT_TRUE(pasta("Itau").isEmpty());
}
