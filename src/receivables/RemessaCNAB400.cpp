/*
 * Builds a CNAB 400 remittance file in memory from a bank's layout tables, then writes it to disk
 * in one step. Monta checks every record table with preparaRegistro and binds column sources to
 * data set fields once per run. It then builds the header, each title row's detail records whose
 * condition holds, and the trailer: for each, the registro lambda reserves 402 bytes and
 * escreveCampo fills every field at its offset, getting values from valorDoCampo. LinhaRemessa
 * carries the run's shared state: the sequence number, counters, remembered routine results and a
 * settings file opened on first use. Refusals are gathered across the whole file and raised
 * together, so Monta returns either every record or nothing.
 */
#include "RemessaCNAB400.h"

#include "comum/U_Auxiliar.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/sys/FileReplace.h"
#include "platform/sys/Paths.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <QScopeGuard>
#include <QStringList>
#include <cstring>
#include <stdexcept>

using FontesRemessa::Caracteres;
using FontesRemessa::DigitosDoNumero;
using FontesRemessa::MostraValor;

namespace {

// Every record is exactly this wide; the final check in Monta compares the buffer with Sequencia
// times the line width.
constexpr int TamanhoRegistroCnab = 400;
constexpr int TamanhoLinhaCnab = TamanhoRegistroCnab + 2; // CR LF

bool ehCaractereDeControle(char32_t c)
{
    // Covers C0 controls below space, DEL, and the C1 range 0x80 to 0x9F; the encoder and
    // MostraValor share this test.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString codigoUnicode(char32_t c)
{
    // A line feed, 0x0A, becomes "U+000A"; rightJustified only pads, so a code above 0xFFFF keeps
    // all its hex digits.
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
}

QString naoCabeNoCampo(const QString& valor, int largura)
{
    // One arg() call everywhere a typed value goes into a message: a "%1" in it stays text.
    return QStringLiteral("%1 não cabe em %2 posições").arg(MostraValor(valor), QString::number(largura));
}

QString textoDoValor(const db::Value& v)
{
    // NULL becomes an empty text, so a Texto field writes it as blanks while ComoGravado and
    // Calculado refuse it as blank.
    return v.isNull() ? QString() : v.toString();
}

// Writes the first `limite` characters of `texto` as Windows-1252 bytes; a control character or one
// the code page lacks among them refuses the value. Answers the bytes written.
int codificaCp1252(const QString& texto, int limite, char* destino)
{
    int escritos = 0;
    const QStringView v(texto);
    // The loop stops once limite bytes are written, which is how Texto fields cut a long value; a
    // surrogate pair uses two code units but one byte, so the limit counts characters.
    for (qsizetype i = 0; i < v.size() && escritos < limite; ++i) {
        char32_t c = v[i].unicode();
        if (c >= 0x20 && c < 0x7F) { // printable ASCII, most of every text
            destino[escritos++] = char(c);
            continue;
        }
        // A valid pair is joined into one code point; a lone surrogate goes on to the checks as a
        // single code unit.
        if (QChar::isHighSurrogate(c) && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(v[i].unicode(), v[i + 1].unicode());
            ++i;
        }
        // Control characters are refused before the code page lookup, so a pasted tab or line
        // break is named by its code.
        if (ehCaractereDeControle(c))
            throw RecusaCampo(QStringLiteral("%1 tem um caractere de controle (%2)")
                                  .arg(MostraValor(texto), codigoUnicode(c)));
        const auto byte = text::Cp1252::byteOf(c);
        if (!byte)
            throw RecusaCampo(QStringLiteral("%1 tem o caractere \"%2\" (%3), que não existe no Windows-1252")
                                  .arg(MostraValor(texto), QString::fromUcs4(&c, 1), codigoUnicode(c)));
        destino[escritos++] = *byte;
    }
    return escritos;
}

// A whole number >= 0 with zeros on the left in `largura` places; false when it has more digits.
bool inteiroComZeros(qint64 n, int largura, char* destino)
{
    // Fills from the right, one digit per place; anything left in n means too many digits.
    // Example: n=123, largura=2 writes "23" and leaves n=1, so false. Callers keep n from being
    // negative.
    for (int i = largura - 1; i >= 0; --i) {
        destino[i] = char('0' + n % 10);
        n /= 10;
    }
    return n == 0;
}

void escreveNumero(const db::Value& v, int largura, char* destino)
{
    if (v.isNull())
        throw RecusaCampo(QStringLiteral("em branco"));
    // An integer is written directly; any other kind goes through its text, so a text column
    // holding " 0042 " is written as 42.
    if (v.kind() == db::Value::Kind::Integer) {
        const qint64 n = v.toInt64();
        if (n < 0)
            throw RecusaCampo(QStringLiteral("%1 é negativo").arg(n));
        if (!inteiroComZeros(n, largura, destino))
            throw RecusaCampo(naoCabeNoCampo(QString::number(n), largura));
        return;
    }
    const QString texto = v.toString();
    // DigitosDoNumero raises RecusaCampo for a blank or non-digit text and drops leading zeros, so
    // "0042" fits two places.
    const QStringView digitos = DigitosDoNumero(texto);
    if (digitos.size() > largura)
        throw RecusaCampo(naoCabeNoCampo(texto, largura));
    // Example: digits "42" at largura 5 give three zeros, then "00042".
    const qsizetype zeros = largura - digitos.size();
    std::memset(destino, '0', size_t(zeros));
    for (qsizetype i = 0; i < digitos.size(); ++i)
        destino[zeros + i] = char(digitos[i].unicode());
}

void escreveValor(const db::Value& v, bool nuloEhZero, int largura, char* destino)
{
    // Valor refuses NULL; ValorOuZero fills the whole field with zeros.
    if (v.isNull()) {
        if (!nuloEhZero)
            throw RecusaCampo(QStringLiteral("em branco"));
        std::memset(destino, '0', size_t(largura));
        return;
    }
    const db::Decimal valor = v.toDecimal();
    // Refusals show the value with a comma for the point: 12.5 is shown as 12,5.
    auto mostrado = [&valor] { return valor.toString().replace(u'.', u','); };
    if (valor.isNegative())
        throw RecusaCampo(QStringLiteral("%1 é negativo").arg(mostrado()));
    // Cents are the mantissa at scale 2; other scales are rounded to two places first, so 12.5 at
    // scale 1 becomes 12.50 and 1250 cents.
    const qint64 centavos = valor.scale() == 2 ? valor.mantissa() : valor.rounded(2).mantissa();
    if (!inteiroComZeros(centavos, largura, destino))
        throw RecusaCampo(naoCabeNoCampo(mostrado(), largura));
}

void escreveData(const db::Value& v, char* destino)
{
    // A NULL and an invalid date are both refused as blank.
    const QDate d = v.isNull() ? QDate() : v.toDate();
    if (!d.isValid())
        throw RecusaCampo(QStringLiteral("em branco"));
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // ano % 100 keeps the year's last two digits; each part then writes as two digits, tens before
    // units.
    const int partes[] = {dia, mes, ano % 100};
    for (int i = 0; i < 3; ++i) {
        destino[2 * i] = char('0' + partes[i] / 10);
        destino[2 * i + 1] = char('0' + partes[i] % 10);
    }
}

// A field ready to write: its literal already in bytes.
struct CampoPronto
{
    // Points into the layout's field list, which must stay alive and unchanged while Monta runs.
    const Campo* campo;
    // Filled only for Literal fields; empty for every other kind.
    QByteArray literal;
    data::Field* coluna = nullptr; // of a column source, found once a run
};

// The fields of a record, checked once: they run 1..400 in order, each literal as wide as its field.
std::vector<CampoPronto> preparaRegistro(const LayoutRegistro& registro)
{
    // Fields must be listed in position order from 1, with no gap, no overlap and no width below
    // 1; these are layout faults, so they raise std::logic_error instead of a refusal for the
    // user.
    std::vector<CampoPronto> prontos;
    int proximo = 1;
    for (const Campo& c : registro.Campos) {
        if (c.Inicio != proximo || c.Tamanho < 1)
            throw std::logic_error("layout: field " + std::string(c.Rotulo) + " does not follow position " +
                                   std::to_string(proximo - 1));
        QByteArray literal;
        if (c.Tipo == Formato::Literal) {
            // The literal's UTF-8 text is encoded once per run; its byte count must equal the
            // width, so "9" fits a width of 1.
            literal = text::Cp1252::encode(QString::fromUtf8(c.Origem.texto));
            if (literal.size() != c.Tamanho)
                throw std::logic_error("layout: literal " + std::string(c.Rotulo) +
                                       " is not as wide as its field");
        }
        prontos.push_back({&c, literal});
        proximo = c.Inicio + c.Tamanho;
    }
    // The last field must end exactly at position 400.
    if (proximo != TamanhoRegistroCnab + 1)
        throw std::logic_error("layout: the record ends at position " + std::to_string(proximo - 1));
    return prontos;
}

db::Value valorDoCampo(const CampoPronto& p, LinhaRemessa& l)
{
    const Campo& c = *p.campo;
    // Titulo and Conta depend on resolveColunas having set coluna; Rotina calls the layout's
    // routine with the current line; Nenhuma falls through to a NULL value.
    switch (c.Origem.origem) {
    case Fonte::Origem::Titulo:
    case Fonte::Origem::Conta:
        return p.coluna->value();
    case Fonte::Origem::Rotina:
        return c.Origem.rotina(l);
    case Fonte::Origem::Literal:
        return QString::fromUtf8(c.Origem.texto);
    case Fonte::Origem::Nenhuma:
        break;
    }
    return {};
}

// One field into its place of the record; RecusaCampo when the value does not fit its kind.
void escreveCampo(const CampoPronto& p, LinhaRemessa& l, char* destino)
{
    const Campo& c = *p.campo;
    // destino is the record's start plus Inicio - 1 and has room for w bytes.
    const int w = c.Tamanho;
    switch (c.Tipo) {
    case Formato::Literal:
        std::memcpy(destino, p.literal.constData(), size_t(w));
        return;
    case Formato::Brancos:
        std::memset(destino, ' ', size_t(w));
        return;
    case Formato::Zeros:
        std::memset(destino, '0', size_t(w));
        return;
    case Formato::Sequencia:
        // The record's own number; a number wider than the field is refused instead of being cut.
        if (!inteiroComZeros(l.Sequencia, w, destino))
            throw RecusaCampo(naoCabeNoCampo(QString::number(l.Sequencia), w));
        return;
    case Formato::Numero:
        escreveNumero(valorDoCampo(p, l), w, destino);
        return;
    case Formato::Valor:
    case Formato::ValorOuZero:
        escreveValor(valorDoCampo(p, l), c.Tipo == Formato::ValorOuZero, w, destino);
        return;
    case Formato::Data:
        escreveData(valorDoCampo(p, l), destino);
        return;
    case Formato::Texto: {
        // Texto cuts at w characters and pads the rest with blanks.
        const int n = codificaCp1252(textoDoValor(valorDoCampo(p, l)), w, destino);
        std::memset(destino + n, ' ', size_t(w - n));
        return;
    }
    case Formato::TextoInteiro:
    case Formato::ComoGravado:
    case Formato::Calculado: {
        // TextoInteiro may be shorter (padded with blanks) but never longer; ComoGravado and
        // Calculado must be exactly w characters and not empty. Caracteres counts a surrogate pair
        // as one, matching the single byte codificaCp1252 writes. Example: at width 2, "01" passes
        // and "1" is refused with "deve ter 2 posições".
        const QString texto = textoDoValor(valorDoCampo(p, l));
        const qsizetype tamanho = Caracteres(texto);
        if (tamanho > w)
            throw RecusaCampo(naoCabeNoCampo(texto, w));
        if (c.Tipo != Formato::TextoInteiro) {
            if (texto.isEmpty())
                throw RecusaCampo(QStringLiteral("em branco"));
            if (tamanho < w)
                throw RecusaCampo(
                    QStringLiteral("%1 deve ter %2 posições").arg(MostraValor(texto), QString::number(w)));
        }
        const int n = codificaCp1252(texto, w, destino);
        std::memset(destino + n, ' ', size_t(w - n));
        return;
    }
    }
}

// The fields of the column sources of a record; a title's column outside a title's record is a fault
// of the layout.
void resolveColunas(std::vector<CampoPronto>& campos, data::DataSet* titulos, data::DataSet& conta)
{
    // Header and trailer get a null titulos, so a title column there fails before any record is
    // written; each lookup happens once per Monta, not once per row.
    for (CampoPronto& p : campos) {
        const Fonte& f = p.campo->Origem;
        if (f.origem == Fonte::Origem::Conta)
            p.coluna = &conta.field(QString::fromLatin1(f.texto));
        else if (f.origem == Fonte::Origem::Titulo && titulos)
            p.coluna = &titulos->field(QString::fromLatin1(f.texto));
        else if (f.origem == Fonte::Origem::Titulo)
            throw std::logic_error(std::string("layout: title column ") + f.texto +
                                   " outside a title's record");
    }
}

QString posicoesDoCampo(const Campo& c)
{
    // A one-position field shows as "1", a wider one as a range such as "395-400".
    return c.Tamanho == 1 ? QString::number(c.Inicio)
                          : QStringLiteral("%1-%2").arg(c.Inicio).arg(c.Inicio + c.Tamanho - 1);
}

// The decimal digits of a whole number at the end of a text (the text of any other value).
void anexaNumero(QString& texto, const db::Value& v)
{
    // A value that is not an integer is appended as its text, and NULL as nothing.
    if (v.kind() != db::Value::Kind::Integer) {
        texto += textoDoValor(v);
        return;
    }
    const qint64 n = v.toInt64();
    // The magnitude is taken in unsigned arithmetic, so the smallest qint64 works too; digits fill
    // the 21-slot buffer right to left, enough for 20 digits.
    quint64 resto = n < 0 ? 0 - quint64(n) : quint64(n);
    char16_t digitos[21];
    int i = 21;
    do {
        digitos[--i] = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (n < 0)
        texto += u'-';
    texto.append(reinterpret_cast<const QChar*>(digitos + i), 21 - i);
}

qint64 centavosDoValor(const db::Value& v)
{
    // NULL adds nothing to the total; other values are rounded to cents.
    return v.isNull() ? 0 : v.toDecimal().rounded(2).mantissa();
}

} // namespace

// ---- LinhaRemessa

LinhaRemessa::LinhaRemessa(data::DataSet& Titulos, data::DataSet& Conta, QDate Hoje,
                           QString ArquivoConfiguracao)
    : Hoje(Hoje), ArquivoConfiguracao(std::move(ArquivoConfiguracao)), m_titulos(Titulos), m_conta(Conta)
{}

QString LinhaRemessa::Configuracao(const char* Secao, const char* Chave)
{
    // Without a settings file, every setting reads as empty.
    if (ArquivoConfiguracao.isEmpty())
        return {};
    // Opened on first read through sys::Paths::map and kept for the rest of the run.
    if (!m_configuracao)
        m_configuracao.emplace(sys::Paths::map(ArquivoConfiguracao));
    return m_configuracao->readString(QString::fromLatin1(Secao), QString::fromLatin1(Chave));
}

data::Field* LinhaRemessa::campo(data::DataSet& ds, std::vector<std::pair<const char*, data::Field*>>& cache,
                                 const char* coluna)
{
    // Columns are named by literals: one pointer comparison finds a field read before.
    for (const auto& [nome, f] : cache)
        if (nome == coluna)
            return f;
    data::Field* f = &ds.field(QString::fromLatin1(coluna));
    cache.emplace_back(coluna, f);
    return f;
}

db::Value LinhaRemessa::Titulo(const char* Coluna)
{
    // Valid only while NoTitulo is set, which Monta does for detail records alone.
    if (!NoTitulo)
        throw std::logic_error(std::string("layout: title column ") + Coluna +
                               " read outside a title's record");
    return campo(m_titulos, m_camposTitulo, Coluna)->value();
}

db::Value LinhaRemessa::lembra(std::vector<std::pair<Fonte::Rotina, db::Value>>& memoria,
                               Fonte::Rotina Rotina)
{
    for (const auto& [r, valor] : memoria)
        if (r == Rotina)
            return valor;
    // The routine runs against this line; its result, NULL included, is kept until the list is
    // cleared.
    db::Value valor = Rotina(*this);
    memoria.emplace_back(Rotina, valor);
    return valor;
}

db::Value LinhaRemessa::PorTitulo(Fonte::Rotina Rotina)
{
    return lembra(m_porTitulo, Rotina);
}

db::Value LinhaRemessa::PorArquivo(Fonte::Rotina Rotina)
{
    return lembra(m_porArquivo, Rotina);
}

void LinhaRemessa::ProximoTitulo()
{
    // Only per-title results are dropped; per-file results last as long as the line.
    m_porTitulo.clear();
}

db::Value LinhaRemessa::Conta(const char* Coluna)
{
    // The account row has no NoTitulo check: header, details and trailer can all read it.
    return campo(m_conta, m_camposConta, Coluna)->value();
}

// ---- shared values

namespace FontesRemessa {

// Control characters by their code, so a line break pasted into a value does not break the message.
QString MostraValor(const QString& valor)
{
    QString saida;
    // toUcs4 joins surrogate pairs, so a character outside the BMP is copied as one unit.
    for (char32_t c : valor.toUcs4())
        saida += ehCaractereDeControle(c) ? u'[' + codigoUnicode(c) + u']' : QString::fromUcs4(&c, 1);
    return saida;
}

QStringView DigitosDoNumero(QStringView texto)
{
    QStringView v = texto;
    // Only spaces are trimmed; a tab around the digits is refused below as not a number.
    while (!v.isEmpty() && v.front() == u' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    if (v.isEmpty())
        throw RecusaCampo(QStringLiteral("em branco"));
    // A sign, decimal point or any non-ASCII digit is refused; the message shows the whole
    // original text.
    for (QChar c : v)
        if (c < u'0' || c > u'9')
            throw RecusaCampo(QStringLiteral("%1 não é um número").arg(MostraValor(texto.toString())));
    // Leading zeros go but one digit always stays: "000" becomes "0".
    while (v.size() > 1 && v.front() == u'0')
        v = v.sliced(1);
    return v;
}

QString LeNumero(const QString& texto)
{
    return DigitosDoNumero(texto).toString();
}

qsizetype Caracteres(QStringView texto)
{
    qsizetype n = texto.size();
    // Each high surrogate followed by a low surrogate counts once; a lone surrogate counts as one
    // character.
    for (qsizetype i = 0; i + 1 < texto.size(); ++i)
        if (texto[i].isHighSurrogate() && texto[i + 1].isLowSurrogate())
            --n;
    return n;
}

db::Value Hoje(LinhaRemessa& l)
{
    return l.Hoje;
}

db::Value InscricaoSacado(LinhaRemessa& l)
{
    // Remembered per title, so every field and condition that reads the payer's digits shares one
    // computation.
    return l.PorTitulo(
        [](LinhaRemessa& t) -> db::Value { return SoNumeros(textoDoValor(t.Titulo("COD_CNPJ_CIC"))); });
}

db::Value TipoInscricaoSacado(LinhaRemessa& l)
{
    return InscricaoSacado(l).toString().size() == 11 ? QStringLiteral("01") : QStringLiteral("02");
}

db::Value InscricaoEDocumento(LinhaRemessa& l)
{
    QString texto = InscricaoSacado(l).toString();
    // Room for the separator and up to 21 characters of document number.
    texto.reserve(texto.size() + 24);
    texto += QLatin1StringView(" - ");
    // An integer document number is appended as its decimal digits, a negative one with a leading
    // minus.
    anexaNumero(texto, l.Titulo("COD_DOC"));
    return texto;
}

db::Value CepSacado(LinhaRemessa& l)
{
    return SoNumeros(textoDoValor(l.Titulo("DES_CEP")));
}

db::Value ReferenciaTitulo(LinhaRemessa& l)
{
    QString texto;
    texto.reserve(24);
    anexaNumero(texto, l.Titulo("COD_DOC"));
    texto += u'/';
    anexaNumero(texto, l.Titulo("COD_PARC"));
    return texto;
}

db::Value EmailSacado(LinhaRemessa& l)
{
    return text::ansiLowerCase(textoDoValor(l.Titulo("DES_E_MAIL")));
}

db::Value CnpjEmpresa(LinhaRemessa& l)
{
    // Remembered for the whole run, because the account row is the same for every record.
    return l.PorArquivo(
        [](LinhaRemessa& c) -> db::Value { return SoNumeros(textoDoValor(c.Conta("COD_CNPJ"))); });
}

bool TemEmail(LinhaRemessa& l)
{
    return !textoDoValor(l.Titulo("DES_E_MAIL")).isEmpty();
}

} // namespace FontesRemessa

const LayoutRegistro& TrailerEmBranco()
{
    // Built once on first call and shared by every layout that returns it.
    static const LayoutRegistro trailer{{
        {1, 1, Formato::Literal, "9", "Tipo de registro"},
        {2, 393, Formato::Brancos, {}, "Brancos"},
        {395, 6, Formato::Sequencia, {}, "Sequencial"},
    }};
    return trailer;
}

// ---- RemessaCNAB400

RemessaCNAB400::RemessaCNAB400(const LayoutBanco& Banco, QDate Hoje, QString ArquivoConfiguracao)
    : m_banco(Banco), m_hoje(Hoje), m_arquivoConfiguracao(std::move(ArquivoConfiguracao))
{}

QString RemessaCNAB400::NaoGerada(const LayoutBanco& Banco)
{
    return QStringLiteral("Remessa do banco %1 não gerada.").arg(ZerosEsquerda(Banco.Codigo, 3));
}

QString RemessaCNAB400::Arquivo() const
{
    // Folder, prefix, today as ddMMyy and suffix, joined by one backslash; a single arg() call
    // means a "%" in the folder is not read as a placeholder.
    return QStringLiteral("%1\\%2%3%4")
        .arg(QString::fromUtf8(m_banco.Pasta), QString::fromUtf8(m_banco.Prefixo), m_hoje.toString(u"ddMMyy"),
             QString::fromUtf8(m_banco.Sufixo));
}

QString RemessaCNAB400::MensagemFinal() const
{
    // Lines are separated by CR alone; the total is formatted from cents with two decimals in
    // Brazilian style, and is zero before any Monta.
    return QStringLiteral("Remessa gerada com sucesso\rNo diretorio %1\rQuantidade de Titulos: %2\r"
                          "Valor total da Remessa: R$ %3")
        .arg(Arquivo())
        .arg(m_quantidade)
        .arg(text::floatToStr(text::Fixed{m_totalCentavos, 2}, text::FormatSettings::brazilian()));
}

QByteArray RemessaCNAB400::Monta(data::DataSet& Titulos, data::DataSet& Conta)
{
    // Layouts are checked on every run before any row is read, so a faulty table raises
    // logic_error without touching the data sets.
    std::vector<CampoPronto> header = preparaRegistro(m_banco.Header);
    std::vector<std::vector<CampoPronto>> detalhes;
    for (const LayoutRegistro& d : m_banco.Detalhes)
        detalhes.push_back(preparaRegistro(d));
    std::vector<CampoPronto> trailer = preparaRegistro(m_banco.Trailer);

    // A fresh line per Monta: sequence, counters and per-file results start from zero on each run.
    LinhaRemessa linha(Titulos, Conta, m_hoje, m_arquivoConfiguracao);
    resolveColunas(header, nullptr, Conta);
    for (auto& d : detalhes)
        resolveColunas(d, &Titulos, Conta);
    resolveColunas(trailer, nullptr, Conta);
    QStringList recusas;
    int totalRecusas = 0;
    QByteArray saida;
    // One line per detail per title, plus header and trailer; details skipped by their condition
    // leave spare capacity.
    saida.reserve(qsizetype(Titulos.recordCount() * qsizetype(m_banco.Detalhes.size()) + 2) *
                  TamanhoLinhaCnab);

    // Names the record in refusal lines: a title by document and installment, otherwise the
    // account.
    auto nomeRegistro = [&linha] {
        return linha.NoTitulo
                   ? QStringLiteral("Título %1/%2")
                         .arg(textoDoValor(linha.Titulo("COD_DOC")), textoDoValor(linha.Titulo("COD_PARC")))
                   : QStringLiteral("Conta %1")
                         .arg(MostraValor(textoDoValor(linha.Conta("COD_CONTA_CORRENTE"))));
    };
    auto registro = [&](const std::vector<CampoPronto>& campos) {
        // Incremented before the fields are written, so the header's Sequencia field holds 1 and
        // each record holds its own number.
        ++linha.Sequencia;
        const qsizetype inicio = saida.size();
        // Written in place; preparaRegistro proved the fields cover positions 1 to 400, so no byte
        // stays unset. A refused field may leave partial bytes, but the buffer is then discarded.
        saida.resize(inicio + TamanhoLinhaCnab);
        char* r = saida.data() + inicio;
        for (const CampoPronto& p : campos) {
            try {
                escreveCampo(p, linha, r + p.campo->Inicio - 1);
            } catch (const RecusaCampo& e) {
                // An empty reason is skipped, since another field already reports the fault.
                if (e.Motivo.isEmpty())
                    continue; // another field names it
                // Every refusal is counted, but only the first MaximoLinhasRecusa lines are kept.
                if (++totalRecusas <= MaximoLinhasRecusa)
                    recusas.append(QStringLiteral("%1 - %2 (%3): %4")
                                       .arg(nomeRegistro(), QString::fromUtf8(p.campo->Rotulo),
                                            posicoesDoCampo(*p.campo), e.Motivo));
            }
        }
        r[TamanhoRegistroCnab] = '\r';
        r[TamanhoRegistroCnab + 1] = '\n';
    };

    registro(header);
    Titulos.disableControls();
    // The scope guard re-enables controls even when a routine or layout check throws mid-loop.
    const auto reabre = qScopeGuard([&Titulos] { Titulos.enableControls(); });
    for (Titulos.first(); !Titulos.eof(); Titulos.next()) {
        // NoTitulo is set and per-title results are cleared before any condition runs, so
        // conditions and fields never see the previous title's values.
        linha.NoTitulo = true;
        linha.ProximoTitulo();
        for (std::size_t i = 0; i < detalhes.size(); ++i) {
            // Details are tried in layout order; one with no condition is always written.
            const auto condicao = m_banco.Detalhes[qsizetype(i)].Condicao;
            if (!condicao || condicao(linha))
                registro(detalhes[i]);
        }
        ++linha.Quantidade;
        // Each row is counted and totalled, even when every detail record was skipped by its
        // condition.
        linha.TotalCentavos += centavosDoValor(linha.Titulo("VLR_TITULO"));
    }
    linha.NoTitulo = false;
    // Clears the last title's remembered values so the trailer cannot read them.
    linha.ProximoTitulo();
    registro(trailer);

    // On a refusal the stored quantity and total keep the values of the previous successful run.
    if (totalRecusas > 0) {
        QString mensagem =
            NaoGerada(m_banco) + QStringLiteral(" Corrija os cadastros:\r") + recusas.join(u'\r');
        if (totalRecusas > MaximoLinhasRecusa)
            mensagem += QStringLiteral("\r... e mais %1").arg(totalRecusas - MaximoLinhasRecusa);
        throw RemessaRecusada(mensagem);
    }
    // Confirms every record took exactly one line of 402 bytes.
    if (saida.size() != qsizetype(linha.Sequencia) * TamanhoLinhaCnab)
        throw std::logic_error("remittance: a record is not 400 bytes long");
    m_quantidade = linha.Quantidade;
    m_totalCentavos = linha.TotalCentavos;
    return saida;
}

void RemessaCNAB400::Grava(const QByteArray& Registros) const
{
    // The path is mapped through sys::Paths::map, while Arquivo() as shown to the user names the
    // file in any error.
    sys::replaceFile(sys::Paths::map(Arquivo()), Registros, Arquivo());
}
