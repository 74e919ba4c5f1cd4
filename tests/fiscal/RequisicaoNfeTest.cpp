// How each value of the request file is written: number and date texts, and the rows of invoice 901
// changed in memory or in the database, one rule at a time.
#include "NfeTeste.h"

TEST(NumeroNfe, ADecimalCommaNoTrailingZerosNoExponentAtMostFifteenDigits)
{
    const std::pair<db::Value, const char*> casos[] = {
        {db::Decimal::parse(u"12.500"), "12,5"},
        {db::Decimal::parse(u"12.000"), "12"},
        {db::Decimal::parse(u"0.00001000"), "0,00001"},
        {db::Value(), "0"},
        {db::Decimal::parse(u"0.00"), "0"},
        {db::Decimal::parse(u"-3.50"), "-3,5"},
        {db::Decimal::parse(u"1234567.891"), "1234567,891"},
        {db::Decimal::parse(u"123456789012.345678"), "123456789012,346"},
        {db::Value(7), "7"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(NumeroNfe(valor), texto) << texto;
    // Dates are written day/month/year, with a two-digit day and month; a null date gives an empty
    // text rather than a placeholder.
    EXPECT_EQ(DataNfe(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(DataNfe(db::Value()), "");
}

TEST_F(NfeTest, TheStateRegistrationIsExemptOrItsDigits)
{
    // Blank, null and any spacing around ISENTA or ISENTO give ISENTO, and a formatted number
    // keeps only its digits; a value of only spaces gives an empty text, and the lowercase
    // "isento" is not taken as exempt.
    const std::pair<db::Value, const char*> casos[] = {
        {" ISENTA ", "ISENTO"},        {"ISENTO", "ISENTO"}, {"", "ISENTO"}, {db::Value(), "ISENTO"},
        {"10.215.838-0", "102158380"}, {"   ", ""},          {"isento", ""},
    };
    // The rows are read once and changed in memory on each pass, so the database keeps its own
    // registration.
    DadosNfe d = dados();
    for (const auto& [ie, escrito] : casos) {
        d.Nota->insert("COD_INSC_ESTADUAL", ie);
        // chave gives no value for a key that is not written, so comparing it with a text also
        // checks that IE is there.
        EXPECT_EQ(chave(MontaRequisicao(TipoRequisicao::NFe, d), "ENDERdEST", "IE"), escrito)
            << ie.toString().toStdString();
    }
}

TEST_F(NfeTest, TheOperationAndPaymentKindsComeFromTheCfopAndTheAverageTerm)
{
    const std::pair<const char*, const char*> cfops[] = {
        {"5102", "1"}, {"6102", "1"}, {"1202", "0"}, {"2102", "0"}};
    for (const auto& [cfop, tpNF] : cfops) {
        // The CFOP is changed in the database, so the rows are read again on each pass.
        db.connection().execute("update NOTA_CAB set COD_CFOP = :C where COD_NOTA_FISCAL = 901",
                                {QString(cfop)});
        const Requisicao r = MontaRequisicao(TipoRequisicao::NFe, dados());
        // Outgoing CFOPs 5102 and 6102 give tpNF 1, and incoming 1202 and 2102 give 0; natOp must
        // equal the CFOP's description in its own table.
        EXPECT_EQ(chave(r, "ide", "tpNF"), tpNF) << cfop;
        EXPECT_EQ(chave(r, "ide", "natOp"),
                  db.scalar("select DES_CFOP from CFOP where COD_CFOP = :C", {QString(cfop)}));
    }
    // An average term of 0 or 1 day, or none, writes indPag 0; a term of 28 days writes 1.
    const std::pair<db::Value, const char*> prazos[] = {{0, "0"}, {1, "0"}, {28, "1"}, {db::Value(), "0"}};
    DadosNfe d = dados();
    for (const auto& [prazo, indPag] : prazos) {
        d.Nota->insert("PRZ_MEDIO", prazo);
        EXPECT_EQ(chave(MontaRequisicao(TipoRequisicao::NFe, d), "ide", "indPag"), indPag);
    }
}

TEST_F(NfeTest, ThePlateIsThePlaceholderOnlyForACarrierWithADocument)
{
    // Each call reads the database again, so the updates below show; dereferencing chave needs all
    // seven keys written, even when empty.
    auto transportador = [this] {
        const Requisicao r = MontaRequisicao(TipoRequisicao::NFe, dados());
        QStringList valores;
        for (const char* k : {"CnpjCpf", "NomeRazao", "IE", "Cidade", "UF", "Placa", "RNTC"})
            valores.append(*chave(r, "Transportador", k));
        return valores.join(u'|');
    };
    // With a documented carrier, the plate is XXX0000 followed by a space, and RNTC is a single
    // space.
    EXPECT_EQ(transportador(),
              QString::fromUtf8(
                  "14259638000156|TRANSPORTES RAPIDO CENTRO-OESTE LTDA|102486719|GOIÂNIA|GO|XXX0000 | "));
    // A carrier without city or district is still written.
    db.connection().execute("update FORNECEDOR set COD_CIDADE = 99, COD_SETOR = 99 where COD_FORNECEDOR = 9");
    EXPECT_EQ(transportador(),
              "14259638000156|TRANSPORTES RAPIDO CENTRO-OESTE LTDA|102486719||GO|XXX0000 | ");
    // A CNPJ of punctuation alone is written empty, and the plate then drops to the same single
    // space as RNTC.
    db.connection().execute("update FORNECEDOR set COD_CNPJ_CIC = '..-/' where COD_FORNECEDOR = 9");
    EXPECT_EQ(transportador(), "|TRANSPORTES RAPIDO CENTRO-OESTE LTDA|102486719||GO| | ");
    // With no carrier on the header, every value is empty except the plate and RNTC, which are one
    // space each.
    db.connection().execute("update NOTA_CAB set COD_TRANSPORTADORA = null where COD_NOTA_FISCAL = 901");
    EXPECT_EQ(transportador(), "||||| | ");
}

TEST_F(NfeTest, TheProductCodeAndDescriptionFollowTheCompanySwitches)
{
    struct Caso
    {
        const char* codigoFornecedor; // IMPRIME_CODPRODFORN_DANFE
        const char* complemento;      // IMPRIME_DESC_COMPL_NFE
        db::Value prodForn;
        db::Value descCompl;
        const char* cProd;
        const char* xProd;
    };
    // The supplier's code replaces package code 200 only when its switch is S and the code is not
    // empty. With the complement switch at S, a non-empty complement takes the description's
    // place, its double space closed, and two spaces stay before the package text; an empty or
    // null complement leaves the description. At N, the complement REFINADO goes between the
    // description and the package text.
    const Caso casos[] = {
        {"S", "S", "OL-900", "OLEO  DE SOJA REFINADO", "OL-900", "OLEO DE SOJA REFINADO  CX 20UN"},
        {"S", "S", "", "", "200", "OLEO DE SOJA 900ML  CX 20UN"},
        {"S", "N", db::Value(), "REFINADO", "200", "OLEO DE SOJA 900ML REFINADO CX 20UN"},
        {"N", "S", "OL-900", db::Value(), "200", "OLEO DE SOJA 900ML  CX 20UN"},
        {"N", "N", "OL-900", "REFINADO", "200", "OLEO DE SOJA 900ML REFINADO CX 20UN"},
    };
    DadosNfe d = dados();
    // The fourth item is ITEM4 in the file, and the assert ties the cases to package 200.
    ASSERT_EQ(d.Itens[3].value("COD_PROD_EMB").toInt(), 200);
    for (const Caso& c : casos) {
        d.IMPRIME_CODPRODFORN_DANFE = c.codigoFornecedor;
        d.IMPRIME_DESC_COMPL_NFE = c.complemento;
        d.Itens[3].insert("COD_PROD_FORN", c.prodForn);
        d.Itens[3].insert("COMPLEMENTO_DESC_PROD", c.descCompl);
        const Requisicao r = MontaRequisicao(TipoRequisicao::NFe, d);
        EXPECT_EQ(chave(r, "ITEM4", "cProd"), c.cProd) << c.codigoFornecedor << c.complemento;
        EXPECT_EQ(chave(r, "ITEM4", "xProd"), c.xProd) << c.codigoFornecedor << c.complemento;
    }
}

TEST_F(NfeTest, TheRateIsAWholeNumberWithHalvesToTheEvenOne)
{
    // Exact halves go to the even whole number: 12.5 to 12, 13.5 to 14, 17.5 to 18 and 0.5 to 0.
    // 12.501 is past the half, so it goes to 13.
    const std::pair<const char*, const char*> casos[] = {{"12.5", "12"}, {"17.5", "18"},   {"18", "18"},
                                                         {"13.5", "14"}, {"12.501", "13"}, {"0.5", "0"}};
    DadosNfe d = dados();
    for (const auto& [aliquota, pICMS] : casos) {
        // Three decimals are kept, so 12.501 reaches the writer as typed.
        d.Itens[0].insert("ALQ_ICMS", db::Decimal::parse(QString(aliquota)).rounded(3));
        EXPECT_EQ(chave(MontaRequisicao(TipoRequisicao::NFe, d), "ICMS1", "pICMS"), pICMS) << aliquota;
    }
}

TEST_F(NfeTest, ALineBreakTypedInATextNeverStartsALineOfTheFile)
{
    // The message holds CR LF breaks, a typed section header, a key line and a tab.
    db.connection().execute("update NOTA_CAB set MENSAGEM_NF = :M where COD_NOTA_FISCAL = 901",
                            {QString("ENTREGAR\r\n[ICMSTot]\r\nvNF=0,01\tATE  AS 10H")});
    db.connection().execute("update CLIENTE set NOM_FANTASIA = :F where COD_CLIENTE = 45",
                            {QString("BOM\nPRECO")});
    const QByteArray bytes = BytesRequisicao(MontaRequisicao(TipoRequisicao::NFe, dados()));
    // Each break and each tab becomes a space, and runs of spaces close up, so "ATE  AS" is
    // written with a single space.
    EXPECT_TRUE(bytes.contains("\r\nINFCOMPLEMENTRARES=ENTREGAR [ICMSTot] vNF=0,01 ATE AS 10H\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nXfANT=BOM PRECO\r\n"));
    // The typed header and the vNF line sit inside one line of text, so each starts a line only
    // once, in the real totals section.
    EXPECT_EQ(bytes.count("\r\n[ICMSTot]\r\n"), 1);
    EXPECT_EQ(bytes.count("\r\nvNF="), 1);
    // Every LF in the file belongs to a CR LF pair, so a lone LF from the fantasy name would fail
    // here.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST_F(NfeTest, AnItemSoldAtADiscountIsWrittenAtItsNetPrice)
{
    // 10,50 less 0,50 a package, 3 packages.
    const Requisicao r = MontaRequisicao(TipoRequisicao::NFe, dados());
    // 10.50 less 0.50 gives 10 a package, and 3 packages give vProd 30.
    EXPECT_EQ(chave(r, "ITEM4", "vUnCom"), "10");
    EXPECT_EQ(chave(r, "ITEM4", "vUnTrib"), "10");
    EXPECT_EQ(chave(r, "ITEM4", "vProd"), "30");
    // A price of six decimals: the item's value is rounded to cents as the database totals it.
    db.connection().execute("update NOTA_ITENS set VLR_PRC_TABELA = 10.123456, VLR_DESC = 0.12 where "
                            "COD_NOTA_FISCAL = 901 and COD_PROD_EMB = 200");
    const Requisicao seis = MontaRequisicao(TipoRequisicao::NFe, dados());
    // 10.123456 less 0.12 gives 10.003456, and the unit price keeps all six decimals; times 3 that
    // is 30.010368, written 30,01.
    EXPECT_EQ(chave(seis, "ITEM4", "vUnCom"), "10,003456");
    EXPECT_EQ(chave(seis, "ITEM4", "vProd"), "30,01");
    // The totals section adds the items' values as rounded to cents, giving 365,01.
    EXPECT_EQ(chave(seis, "ICMSTot", "vProd"), "365,01");
    // vNF equals the header's stored total, with its dot written as a comma.
    EXPECT_EQ(chave(seis, "ICMSTot", "vNF"), db.scalar("select replace(VLR_TOT_NOTA, '.', ',') from NOTA_CAB "
                                                       "where COD_NOTA_FISCAL = 901"));
}
