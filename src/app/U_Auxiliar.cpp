/*
 * Helper routines shared by the forms: message boxes, document check digits, text conversions and
 * file size. The check-digit routines read digits through valorDigito and, except for
 * DigitoModulo11, reduce their sums through digitoDocumento.
 */
#include "U_Auxiliar.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

namespace {

bool ehDigito(QChar c)
{
    // Only ASCII 0-9 counts; the digits of other scripts are rejected.
    return c >= u'0' && c <= u'9';
}

// The digit a character stands for; anything else is a conversion error, as in a text-to-integer
// conversion.
int valorDigito(QChar c)
{
    if (!ehDigito(c))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(c).toStdString());
    return c.unicode() - u'0';
}

// The usual document check digit: 0 for remainders 0 and 1, else 11 less the remainder.
int digitoDocumento(int soma)
{
    const int resto = soma % 11;
    // Example: a sum of 295 leaves remainder 9, so the digit is 2; sums leaving 0 or 1 give 0.
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

void MensagemAborta(const QString& Mensagem)
{
    ui::messageBox(Mensagem, ui::Icon::Information, ui::Buttons::Ok);
    // The exception is raised only after the user has closed the box.
    throw ui::Abort();
}

bool Confirma(const QString& Mensagem)
{
    return ui::messageBox(Mensagem, ui::Icon::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

bool ValidaCPF(const QString& CPF)
{
    // The masked form "123.456.789-09" gives "123" + "456" + "789" + "09"; any other length is
    // read as if it were masked.
    const QString numero =
        CPF.length() == 11 ? CPF : CPF.mid(0, 3) + CPF.mid(4, 3) + CPF.mid(8, 3) + CPF.mid(12, 2);
    if (numero.length() != 11)
        return false;
    int digitos[11];
    for (int i = 0; i < 11; ++i) {
        // Testing before converting keeps valorDigito from raising, so a malformed number gives
        // false.
        if (!ehDigito(numero[i]))
            return false;
        digitos[i] = valorDigito(numero[i]);
    }
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += digitos[i] * (10 - i);
    const int primeiro = digitoDocumento(soma);
    soma = primeiro * 2;
    for (int i = 0; i < 9; ++i)
        soma += digitos[i] * (11 - i);
    const int segundo = digitoDocumento(soma);
    // Strings of one repeated digit, such as 111.111.111-11, pass the arithmetic, so they are
    // refused here.
    const bool repetido = numero.count(numero[0]) == 11;
    return !repetido && digitos[9] == primeiro && digitos[10] == segundo;
}

bool ValidaCNPJ(const QString& CNPJ)
{
    // Only the masked form "99.999.999/9999-99" is read; bare digits fall short of 14 characters.
    const QString numero =
        (CNPJ.mid(0, 2) + CNPJ.mid(3, 3) + CNPJ.mid(7, 3) + CNPJ.mid(11, 4) + CNPJ.mid(16, 2)).trimmed();
    if (numero.length() != 14)
        return false;
    // A non-digit in the first twelve places counts as 0 in the sums.
    auto valor = [&numero](int i) { return ehDigito(numero[i]) ? valorDigito(numero[i]) : 0; };
    static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    // The first digit uses weights 5,4,3,2,9…2 (pesos[1..12]). The second uses 6…2 (pesos[0..11])
    // plus the first digit times 2. Example 11222333000181: the first sum is 102, whose remainder
    // is 3, giving 8; the second sum is 104 + 16 = 120, whose remainder is 10, giving 1.
    for (int i = 0; i < 12; ++i)
        soma += valor(i) * pesos[i + 1];
    const int primeiro = digitoDocumento(soma);
    soma = primeiro * pesos[12];
    for (int i = 0; i < 12; ++i)
        soma += valor(i) * pesos[i];
    const int segundo = digitoDocumento(soma);
    return numero[12] == QChar(u'0' + primeiro) && numero[13] == QChar(u'0' + segundo);
}

QString DigitoModulo11(const QString& Numero, int Base, int& Resto)
{
    int soma = 0;
    int peso = 2;
    // The weights start at 2 on the rightmost digit and rise up to Base, then start again at 2.
    // Example, Base 9 and "261533": 3×2 + 3×3 + 5×4 + 1×5 + 6×6 + 2×7 = 90, remainder 2, digit
    // "9".
    for (qsizetype i = Numero.length() - 1; i >= 0; --i) {
        soma += valorDigito(Numero[i]) * peso;
        peso = peso >= Base ? 2 : peso + 1;
    }
    Resto = soma % 11;
    return Resto == 0 ? QStringLiteral("0") : QString::number(11 - Resto);
}

QChar DigitoModulo11Pesos(const QString& Numero)
{
    static const char pesos[] = "319731973197319731973";
    int soma = 0;
    for (int i = 0; i < 21; ++i)
        soma += valorDigito(i < Numero.length() ? Numero[i] : QChar()) * (pesos[i] - '0');
    return QChar(u'0' + digitoDocumento(soma));
}

int ValidaInscricaoEstadual(const QString& Inscricao, const QString& UF, const char* Biblioteca)
{
    // The library is loaded for each call. RTLD_NOW resolves its symbols at once, so a missing
    // dependency fails here rather than during the call.
    void* biblioteca = dlopen(Biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (biblioteca == nullptr)
        throw std::runtime_error("Dll não carregada");
    struct Descarrega
    {
        void* biblioteca;
        // The guard unloads the library on every exit after a successful load, including the throw
        // when the entry point is missing.
        ~Descarrega() { dlclose(biblioteca); }
    } descarrega{biblioteca};
    using Consiste = int (*)(const char*, const char*);
    const auto consiste = reinterpret_cast<Consiste>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
    if (consiste == nullptr)
        throw std::runtime_error("Ponto de entrada não encontrado na Dll");
    // A character outside the single-byte range reaches the library as '?', which it answers as
    // incorrect data.
    const QByteArray inscricao = Inscricao.toLatin1();
    const QByteArray uf = UF.toLatin1();
    // Both byte arrays outlive the call, and constData is null-terminated, as the C entry point
    // needs.
    return consiste(inscricao.constData(), uf.constData());
}

QString SoNumeros(const QString& Texto)
{
    QString resultado;
    for (QChar c : Texto)
        if (ehDigito(c))
            resultado += c;
    return resultado;
}

QString RemoveCaractere(const QString& Texto, QChar C)
{
    return QString(Texto).remove(C);
}

QString NumeroParaSQL(const QString& Texto)
{
    // Example: "1.234,56" becomes "1234.56".
    return QString(Texto).remove(u'.').replace(u',', u'.');
}

QString TrocaCaractere(const QString& Texto, QChar A, QChar B)
{
    // Both characters are swapped with each other: ("1.234,56", '.', ',') gives "1,234.56".
    QString resultado = Texto;
    for (QChar& c : resultado) {
        if (c == A)
            c = B;
        else if (c == B)
            c = A;
    }
    return resultado;
}

QString RemoveEspacosDuplos(const QString& Texto)
{
    QString resultado;
    for (QChar c : Texto)
        if (c != u' ' || !resultado.endsWith(u' '))
            resultado += c;
    return resultado;
}

QString ZerosEsquerda(qint64 Numero, int Tamanho)
{
    // rightJustified pads but never cuts: (42, 5) gives "00042", and a number longer than Tamanho
    // comes back whole.
    return QString::number(Numero).rightJustified(Tamanho, u'0');
}

QString DataDDMMAA(const QString& Data)
{
    return Data.mid(0, 2) + Data.mid(2, 2) + Data.mid(6, 2);
}

QString MascaraDecimais(int Decimais)
{
    if (Decimais < 2 || Decimais > 6)
        return {};
    // Example: 3 gives ",0.000"; values outside 2..6 give an empty mask.
    return QStringLiteral(",0.") + QString(Decimais, u'0');
}

QChar FiltraTeclaDecimal(QChar Tecla, const QString& Texto)
{
    // A second comma is swallowed.
    if (Tecla == u',')
        return Texto.contains(u',') ? QChar() : Tecla;
    // Character 8 (backspace) passes, so editing still works.
    if (Tecla == QChar(8) || ehDigito(Tecla))
        return Tecla;
    return QChar();
}

namespace {

// Where Trecho first occurs in Texto, case ignored; -1 when it does not (an empty piece never occurs).
qsizetype posicao(const QString& Texto, const QString& Trecho)
{
    return Trecho.isEmpty() ? -1 : Texto.indexOf(Trecho, 0, Qt::CaseInsensitive);
}

} // namespace

QString TextoAntes(const QString& Texto, const QString& Trecho)
{
    const qsizetype i = posicao(Texto, Trecho);
    // When the piece is missing, TextoAntes returns the whole text and TextoDepois returns an
    // empty one.
    return i < 0 ? Texto : Texto.left(i);
}

QString TextoDepois(const QString& Texto, const QString& Trecho)
{
    const qsizetype i = posicao(Texto, Trecho);
    return i < 0 ? QString() : Texto.mid(i + Trecho.length());
}

QString RemoveTrecho(const QString& Trecho, const QString& Texto, bool ManterTrecho)
{
    const qsizetype i = posicao(Texto, Trecho);
    if (i < 0)
        return Texto;
    // Everything after the piece is dropped; note that the piece comes before the text in the
    // argument list.
    return Texto.left(ManterTrecho ? i + Trecho.length() : i);
}

void JuntaLinhas(const QStringList& Lista, const QString& Separador, QString& Resultado)
{
    // Blank entries are skipped, the separator is padded with two spaces on each side, and the
    // output is appended to what Resultado already holds.
    for (qsizetype i = 0; i < Lista.size(); ++i) {
        if (Lista[i].trimmed().isEmpty())
            continue;
        if (i > 0)
            Resultado += QStringLiteral("  ") + Separador + QStringLiteral("  ");
        Resultado += Lista[i];
    }
}

qint64 TamanhoArquivo(const QString& Arquivo)
{
    // A relative name is resolved against the current directory; an empty file gives 0, while -1
    // means missing or a directory.
    const QFileInfo arquivo(QDir::current().absoluteFilePath(Arquivo));
    if (!arquivo.exists() || arquivo.isDir())
        return -1;
    return arquivo.size();
}
