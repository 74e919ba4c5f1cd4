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

using FontesRemessa::MostraValor;

namespace {

constexpr int TamanhoRegistro = 400;
constexpr int TamanhoLinha = TamanhoRegistro + 2; // CR LF

bool ehControle(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString codigoUnicode(char32_t c)
{
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
}

QString naoCabe(const QString& valor, int largura)
{
    return QStringLiteral("%1 não cabe em %2 posições").arg(MostraValor(valor)).arg(largura);
}

QString textoDe(const db::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Writes the first `limite` characters of `texto` as Windows-1252 bytes; a control character or one
// the code page lacks among them refuses the value. Answers the bytes written.
int codifica(const QString& texto, int limite, char* destino)
{
    int escritos = 0;
    const QStringView v(texto);
    for (qsizetype i = 0; i < v.size() && escritos < limite; ++i) {
        char32_t c = v[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(v[i].unicode(), v[i + 1].unicode());
            ++i;
        }
        if (ehControle(c))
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

qsizetype caracteres(const QString& texto)
{
    return QStringView(texto).toUcs4().size();
}

void numeroComZeros(const QString& digitos, int largura, char* destino)
{
    const int zeros = largura - int(digitos.size());
    std::memset(destino, '0', size_t(zeros));
    for (int i = 0; i < digitos.size(); ++i)
        destino[zeros + i] = char(digitos[i].unicode());
}

void escreveNumero(const db::Value& v, int largura, char* destino)
{
    QString digitos;
    QString mostrado;
    if (v.isNull())
        throw RecusaCampo(QStringLiteral("em branco"));
    if (v.kind() == db::Value::Kind::Integer) {
        const qint64 n = v.toInt64();
        if (n < 0)
            throw RecusaCampo(QStringLiteral("%1 é negativo").arg(n));
        digitos = mostrado = QString::number(n);
    } else {
        mostrado = v.toString();
        digitos = FontesRemessa::LeNumero(mostrado);
    }
    if (digitos.size() > largura)
        throw RecusaCampo(naoCabe(mostrado, largura));
    numeroComZeros(digitos, largura, destino);
}

void escreveValor(const db::Value& v, bool nuloEhZero, int largura, char* destino)
{
    if (v.isNull()) {
        if (!nuloEhZero)
            throw RecusaCampo(QStringLiteral("em branco"));
        std::memset(destino, '0', size_t(largura));
        return;
    }
    const db::Decimal valor = v.toDecimal();
    const QString mostrado = valor.toString().replace(u'.', u',');
    if (valor.isNegative())
        throw RecusaCampo(QStringLiteral("%1 é negativo").arg(mostrado));
    const qint64 centavos = valor.rounded(2).mantissa();
    qint64 limite = 1;
    for (int i = 0; i < largura; ++i)
        limite *= 10;
    if (centavos >= limite)
        throw RecusaCampo(naoCabe(mostrado, largura));
    numeroComZeros(QString::number(centavos), largura, destino);
}

void escreveData(const db::Value& v, char* destino)
{
    const QDate d = v.isNull() ? QDate() : v.toDate();
    if (!d.isValid())
        throw RecusaCampo(QStringLiteral("em branco"));
    const int partes[] = {d.day(), d.month(), d.year() % 100};
    for (int i = 0; i < 3; ++i) {
        destino[2 * i] = char('0' + partes[i] / 10);
        destino[2 * i + 1] = char('0' + partes[i] % 10);
    }
}

// A field ready to write: its literal already in bytes.
struct CampoPronto
{
    const Campo* campo;
    QByteArray literal;
};

// The fields of a record, checked once: they run 1..400 in order, each literal as wide as its field.
std::vector<CampoPronto> prepara(const LayoutRegistro& registro)
{
    std::vector<CampoPronto> prontos;
    int proximo = 1;
    for (const Campo& c : registro.Campos) {
        if (c.Inicio != proximo || c.Tamanho < 1)
            throw std::logic_error("layout: field " + std::string(c.Rotulo) + " does not follow position " +
                                   std::to_string(proximo - 1));
        QByteArray literal;
        if (c.Tipo == Formato::Literal) {
            literal = text::Cp1252::encode(QString::fromUtf8(c.Origem.texto));
            if (literal.size() != c.Tamanho)
                throw std::logic_error("layout: literal " + std::string(c.Rotulo) +
                                       " is not as wide as its field");
        }
        prontos.push_back({&c, literal});
        proximo = c.Inicio + c.Tamanho;
    }
    if (proximo != TamanhoRegistro + 1)
        throw std::logic_error("layout: the record ends at position " + std::to_string(proximo - 1));
    return prontos;
}

db::Value valorDe(const Campo& c, LinhaRemessa& l)
{
    switch (c.Origem.origem) {
    case Fonte::Origem::Titulo:
        return l.Titulo(c.Origem.texto);
    case Fonte::Origem::Conta:
        return l.Conta(c.Origem.texto);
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
void escreve(const CampoPronto& p, LinhaRemessa& l, char* destino)
{
    const Campo& c = *p.campo;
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
    case Formato::Sequencia: {
        const QString numero = QString::number(l.Sequencia);
        if (numero.size() > w)
            throw RecusaCampo(naoCabe(numero, w));
        numeroComZeros(numero, w, destino);
        return;
    }
    case Formato::Numero:
        escreveNumero(valorDe(c, l), w, destino);
        return;
    case Formato::Valor:
    case Formato::ValorOuZero:
        escreveValor(valorDe(c, l), c.Tipo == Formato::ValorOuZero, w, destino);
        return;
    case Formato::Data:
        escreveData(valorDe(c, l), destino);
        return;
    case Formato::Texto: {
        const int n = codifica(textoDe(valorDe(c, l)), w, destino);
        std::memset(destino + n, ' ', size_t(w - n));
        return;
    }
    case Formato::TextoInteiro:
    case Formato::ComoGravado:
    case Formato::Calculado: {
        const QString texto = textoDe(valorDe(c, l));
        const qsizetype tamanho = caracteres(texto);
        if (tamanho > w)
            throw RecusaCampo(naoCabe(texto, w));
        if (c.Tipo != Formato::TextoInteiro) {
            if (texto.isEmpty())
                throw RecusaCampo(QStringLiteral("em branco"));
            if (tamanho < w)
                throw RecusaCampo(QStringLiteral("%1 deve ter %2 posições").arg(MostraValor(texto)).arg(w));
        }
        const int n = codifica(texto, w, destino);
        std::memset(destino + n, ' ', size_t(w - n));
        return;
    }
    }
}

QString posicoes(const Campo& c)
{
    return c.Tamanho == 1 ? QString::number(c.Inicio)
                          : QStringLiteral("%1-%2").arg(c.Inicio).arg(c.Inicio + c.Tamanho - 1);
}

qint64 centavos(const db::Value& v)
{
    return v.isNull() ? 0 : v.toDecimal().rounded(2).mantissa();
}

} // namespace

// ---- LinhaRemessa

LinhaRemessa::LinhaRemessa(data::DataSet& Titulos, data::DataSet& Conta, QDate Hoje)
    : Hoje(Hoje), m_titulos(Titulos), m_conta(Conta)
{}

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
    if (!NoTitulo)
        throw std::logic_error(std::string("layout: title column ") + Coluna +
                               " read outside a title's record");
    return campo(m_titulos, m_camposTitulo, Coluna)->value();
}

db::Value LinhaRemessa::Conta(const char* Coluna)
{
    return campo(m_conta, m_camposConta, Coluna)->value();
}

// ---- shared values

namespace FontesRemessa {

// Control characters by their code, so a line break pasted into a value does not break the message.
QString MostraValor(const QString& valor)
{
    QString saida;
    for (char32_t c : valor.toUcs4())
        saida += ehControle(c) ? u'[' + codigoUnicode(c) + u']' : QString::fromUcs4(&c, 1);
    return saida;
}

QString LeNumero(const QString& texto)
{
    QStringView v(texto);
    while (!v.isEmpty() && v.front() == u' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    if (v.isEmpty())
        throw RecusaCampo(QStringLiteral("em branco"));
    for (QChar c : v)
        if (c < u'0' || c > u'9')
            throw RecusaCampo(QStringLiteral("%1 não é um número").arg(MostraValor(texto)));
    while (v.size() > 1 && v.front() == u'0')
        v = v.sliced(1);
    return v.toString();
}

db::Value Hoje(LinhaRemessa& l)
{
    return l.Hoje;
}

db::Value InscricaoSacado(LinhaRemessa& l)
{
    return SoNumeros(textoDe(l.Titulo("COD_CNPJ_CIC")));
}

db::Value TipoInscricaoSacado(LinhaRemessa& l)
{
    return SoNumeros(textoDe(l.Titulo("COD_CNPJ_CIC"))).size() == 11 ? "01" : "02";
}

db::Value InscricaoEDocumento(LinhaRemessa& l)
{
    return SoNumeros(textoDe(l.Titulo("COD_CNPJ_CIC"))) + QStringLiteral(" - ") +
           textoDe(l.Titulo("COD_DOC"));
}

db::Value CepSacado(LinhaRemessa& l)
{
    return SoNumeros(textoDe(l.Titulo("DES_CEP")));
}

db::Value ReferenciaTitulo(LinhaRemessa& l)
{
    return textoDe(l.Titulo("COD_DOC")) + u'/' + textoDe(l.Titulo("COD_PARC"));
}

db::Value EmailSacado(LinhaRemessa& l)
{
    return text::ansiLowerCase(textoDe(l.Titulo("DES_E_MAIL")));
}

db::Value CnpjEmpresa(LinhaRemessa& l)
{
    return SoNumeros(textoDe(l.Conta("COD_CNPJ")));
}

bool TemEmail(LinhaRemessa& l)
{
    return !textoDe(l.Titulo("DES_E_MAIL")).isEmpty();
}

} // namespace FontesRemessa

const LayoutRegistro& TrailerEmBranco()
{
    static const LayoutRegistro trailer{{
        {1, 1, Formato::Literal, "9", "Tipo de registro"},
        {2, 393, Formato::Brancos, {}, "Brancos"},
        {395, 6, Formato::Sequencia, {}, "Sequencial"},
    }};
    return trailer;
}

// ---- RemessaCNAB400

RemessaCNAB400::RemessaCNAB400(const LayoutBanco& Banco, QDate Hoje) : m_banco(Banco), m_hoje(Hoje) {}

QString RemessaCNAB400::Arquivo() const
{
    return QStringLiteral("%1\\%2%3%4")
        .arg(QString::fromUtf8(m_banco.Pasta), QString::fromUtf8(m_banco.Prefixo), m_hoje.toString(u"ddMMyy"),
             QString::fromUtf8(m_banco.Sufixo));
}

QString RemessaCNAB400::MensagemFinal() const
{
    return QStringLiteral("Remessa gerada com sucesso\rNo diretorio %1\rQuantidade de Titulos: %2\r"
                          "Valor total da Remessa: R$ %3")
        .arg(Arquivo())
        .arg(m_quantidade)
        .arg(text::floatToStr(text::Fixed{m_totalCentavos, 2}, text::FormatSettings::brazilian()));
}

QByteArray RemessaCNAB400::Monta(data::DataSet& Titulos, data::DataSet& Conta)
{
    const std::vector<CampoPronto> header = prepara(m_banco.Header);
    std::vector<std::vector<CampoPronto>> detalhes;
    for (const LayoutRegistro& d : m_banco.Detalhes)
        detalhes.push_back(prepara(d));
    const std::vector<CampoPronto> trailer = prepara(m_banco.Trailer);

    LinhaRemessa linha(Titulos, Conta, m_hoje);
    QStringList recusas;
    int totalRecusas = 0;
    QByteArray saida;
    saida.reserve(qsizetype(Titulos.recordCount() * qsizetype(m_banco.Detalhes.size()) + 2) * TamanhoLinha);

    auto nomeRegistro = [&linha] {
        return linha.NoTitulo ? QStringLiteral("Título %1/%2")
                                    .arg(textoDe(linha.Titulo("COD_DOC")), textoDe(linha.Titulo("COD_PARC")))
                              : QStringLiteral("Conta %1").arg(textoDe(linha.Conta("COD_CONTA_CORRENTE")));
    };
    auto registro = [&](const std::vector<CampoPronto>& campos) {
        ++linha.Sequencia;
        const qsizetype inicio = saida.size();
        saida.resize(inicio + TamanhoLinha);
        char* r = saida.data() + inicio;
        for (const CampoPronto& p : campos) {
            try {
                escreve(p, linha, r + p.campo->Inicio - 1);
            } catch (const RecusaCampo& e) {
                if (e.Motivo.isEmpty())
                    continue; // another field names it
                if (++totalRecusas <= MaximoLinhasRecusa)
                    recusas.append(QStringLiteral("%1 - %2 (%3): %4")
                                       .arg(nomeRegistro(), QString::fromUtf8(p.campo->Rotulo),
                                            posicoes(*p.campo), e.Motivo));
            }
        }
        r[TamanhoRegistro] = '\r';
        r[TamanhoRegistro + 1] = '\n';
    };

    registro(header);
    Titulos.disableControls();
    const auto reabre = qScopeGuard([&Titulos] { Titulos.enableControls(); });
    for (Titulos.first(); !Titulos.eof(); Titulos.next()) {
        linha.NoTitulo = true;
        for (std::size_t i = 0; i < detalhes.size(); ++i) {
            const auto condicao = m_banco.Detalhes[qsizetype(i)].Condicao;
            if (!condicao || condicao(linha))
                registro(detalhes[i]);
        }
        ++linha.Quantidade;
        linha.TotalCentavos += centavos(linha.Titulo("VLR_TITULO"));
    }
    linha.NoTitulo = false;
    registro(trailer);

    if (totalRecusas > 0) {
        QString mensagem = QStringLiteral("Remessa do banco %1 não gerada. Corrija os cadastros:\r%2")
                               .arg(ZerosEsquerda(m_banco.Codigo, 3), recusas.join(u'\r'));
        if (totalRecusas > MaximoLinhasRecusa)
            mensagem += QStringLiteral("\r... e mais %1").arg(totalRecusas - MaximoLinhasRecusa);
        throw RemessaRecusada(mensagem);
    }
    if (saida.size() != qsizetype(linha.Sequencia) * TamanhoLinha)
        throw std::logic_error("remittance: a record is not 400 bytes long");
    m_quantidade = linha.Quantidade;
    m_totalCentavos = linha.TotalCentavos;
    return saida;
}

void RemessaCNAB400::Grava(const QByteArray& Registros) const
{
    sys::replaceFile(sys::Paths::map(Arquivo()), Registros);
}
