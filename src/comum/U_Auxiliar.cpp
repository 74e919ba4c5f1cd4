/*
 * Implements the shared helpers: boxes that confirm or abort, Brazilian document check digits
 * built on one modulo-11 rule, text slicing and conversion, grid sorting and hints, dataset
 * filtering, and JPEG pictures in blob fields through libjpeg. Digits are read through
 * valorDigito, which raises on a non-digit: the predicates test ehDigito first and return false,
 * while the digit calculators let the error escape. The state-tax-id check loads an external
 * library on every call and unloads it before returning.
 */
#include "U_Auxiliar.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Error.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hint.h"
#include "platform/ui/Image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QToolTip>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <jpeglib.h>
#include <stdexcept>

namespace {

bool ehDigito(QChar c)
{
    // Only ASCII '0' to '9' count, so digits from other scripts are rejected.
    return c >= u'0' && c <= u'9';
}

// The digit a character stands for; anything else is a conversion error, as in a text-to-integer
// conversion.
int valorDigito(QChar c)
{
    if (!ehDigito(c))
        throw text::ConvertError(QString(c), text::ValueKind::Integer);
    return c.unicode() - u'0';
}

// The usual document check digit: 0 for remainders 0 and 1, else 11 less the remainder.
int digitoDocumento(int soma)
{
    const int resto = soma % 11;
    // Worked: a sum of 162 leaves 8 and gives 3. Sums of 0 or 12 leave 0 or 1 and give 0.
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

void MensagemAborta(const QString& Mensagem)
{
    // The Abort is thrown only after the box is closed, so the message is always seen before the
    // operation unwinds.
    ui::messageBox(Mensagem, ui::Icon::Information, ui::Buttons::Ok);
    throw ui::Abort();
}

bool Confirma(const QString& Mensagem)
{
    // Only an explicit Yes gives true. Any other result counts as no.
    return ui::messageBox(Mensagem, ui::Icon::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

// Worked: "111.444.777-35": the first nine digits weighted 10 down to 2 sum to 162, giving 3. Then
// 3×2 plus the same digits weighted 11 down to 3 sum to 204, giving 5. So "35" matches.
bool ValidaCPF(const QString& CPF)
{
    const QString numero =
        CPF.length() == 11 ? CPF : CPF.mid(0, 3) + CPF.mid(4, 3) + CPF.mid(8, 3) + CPF.mid(12, 2);
    if (numero.length() != 11)
        return false;
    int digitos[11];
    for (int i = 0; i < 11; ++i) {
        // Testing first keeps valorDigito from raising, so a letter gives false instead of an
        // error.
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
    // A number of one repeated digit, such as "00000000000", passes the arithmetic and is refused
    // here.
    const bool repetido = numero.count(numero[0]) == 11;
    return !repetido && digitos[9] == primeiro && digitos[10] == segundo;
}

// Worked: "11.222.333/0001-81": the twelve digits against weights 5,4,3,2,9,8,7,6,5,4,3,2 sum to
// 102, giving 8. Then 8×2 plus weights 6,5,4,3,2,9,8,7,6,5,4,3 sum to 120, giving 1. So "81"
// matches.
bool ValidaCNPJ(const QString& CNPJ)
{
    // Only the masked form "99.999.999/9999-99" is read; bare digits fall short of 14 characters.
    const QString numero =
        (CNPJ.mid(0, 2) + CNPJ.mid(3, 3) + CNPJ.mid(7, 3) + CNPJ.mid(11, 4) + CNPJ.mid(16, 2)).trimmed();
    if (numero.length() != 14)
        return false;
    // A non-digit counts as 0 in the sums. The final comparison still needs digit characters at
    // positions 12 and 13.
    auto valor = [&numero](int i) { return ehDigito(numero[i]) ? valorDigito(numero[i]) : 0; };
    static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += valor(i) * pesos[i + 1];
    const int primeiro = digitoDocumento(soma);
    soma = primeiro * pesos[12];
    for (int i = 0; i < 12; ++i)
        soma += valor(i) * pesos[i];
    const int segundo = digitoDocumento(soma);
    // Positions 12 and 13 are compared as characters against the digits computed from the first
    // twelve.
    return numero[12] == QChar(u'0' + primeiro) && numero[13] == QChar(u'0' + segundo);
}

// Worked: "123" with Base 9 weights 3×2 + 2×3 + 1×4 = 16. Resto is 5 and the result is "6".
QString DigitoModulo11(const QString& Numero, int Base, int& Resto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Numero.length() - 1; i >= 0; --i) {
        soma += valorDigito(Numero[i]) * peso;
        // The weight climbs from 2 up to Base and wraps back: Base 4 gives 2, 3, 4, 2, 3, 4 from
        // the right.
        peso = peso >= Base ? 2 : peso + 1;
    }
    Resto = soma % 11;
    return Resto == 0 ? QStringLiteral("0") : QString::number(11 - Resto);
}

QChar DigitoModulo11Pesos(const QString& Numero)
{
    // Each character minus '0' is the weight for that position. Characters after the 21st are
    // never read.
    static const char pesos[] = "319731973197319731973";
    int soma = 0;
    for (int i = 0; i < 21; ++i)
        soma += valorDigito(i < Numero.length() ? Numero[i] : QChar()) * (pesos[i] - '0');
    return QChar(u'0' + digitoDocumento(soma));
}

int ValidaInscricaoEstadual(const QString& Inscricao, const QString& UF, const char* Biblioteca)
{
    // RTLD_NOW resolves all the library's symbols at load time. RTLD_LOCAL keeps them out of the
    // lookup of libraries loaded later.
    void* biblioteca = dlopen(Biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (biblioteca == nullptr)
        throw std::runtime_error("Dll não carregada");
    // The guard unloads the library on every way out, throws included, and only after consiste has
    // returned.
    struct Descarrega
    {
        void* biblioteca;
        ~Descarrega() { dlclose(biblioteca); }
    } descarrega{biblioteca};
    using Consiste = int (*)(const char*, const char*);
    const auto consiste = reinterpret_cast<Consiste>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
    if (consiste == nullptr)
        throw std::runtime_error("Ponto de entrada não encontrado na Dll");
    // A character outside the code page reaches the library as '?', which it answers as incorrect data.
    const QByteArray inscricao = text::Cp1252::encode(Inscricao, '?');
    const QByteArray uf = text::Cp1252::encode(UF, '?');
    // Both byte arrays live until the return and are zero-terminated, so the pointers stay valid
    // for the call.
    return consiste(inscricao.constData(), uf.constData());
}

QString SoNumeros(const QString& Texto)
{
    // Sized for the worst case and cut to the digits written: "(11) 9876-5432" gives "1198765432".
    QString resultado(Texto.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (QChar c : Texto)
        if (ehDigito(c))
            resultado[n++] = c;
    resultado.truncate(n);
    return resultado;
}

QString RemoveCaractere(const QString& Texto, QChar C)
{
    return QString(Texto).remove(C);
}

QString NumeroParaSQL(const QString& Texto)
{
    // Turns a pt-BR number into SQL form: "1.234,56" gives "1234.56".
    return QString(Texto).remove(u'.').replace(u',', u'.');
}

QString TrocaCaractere(const QString& Texto, QChar A, QChar B)
{
    QString resultado = Texto;
    // Swaps both ways in one pass: with A '.' and B ',', "1.234,5" gives "1,234.5".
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
    // Worked: 42 with width 5 gives "00042". A longer number is kept whole.
    return QString::number(Numero).rightJustified(Tamanho, u'0');
}

QString DataDDMMAA(const QString& Data)
{
    // Expects bare digits DDMMAAAA: "05032024" gives "050324".
    return Data.mid(0, 2) + Data.mid(2, 2) + Data.mid(6, 2);
}

QString MascaraDecimais(int Decimais)
{
    if (Decimais < 2 || Decimais > 6)
        return {};
    // Worked: 3 gives ",0.000". Outside 2 to 6 the mask is empty.
    return QStringLiteral(",0.") + QString(Decimais, u'0');
}

QChar FiltraTeclaDecimal(QChar Tecla, const QString& Texto)
{
    // A second comma is swallowed. Character 8 is backspace. A minus sign or a period is swallowed
    // too.
    if (Tecla == u',')
        return Texto.contains(u',') ? QChar() : Tecla;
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
    // "abcXdef" before "x" gives "abc". When the piece is missing, the whole text comes back.
    return i < 0 ? Texto : Texto.left(i);
}

QString TextoDepois(const QString& Texto, const QString& Trecho)
{
    const qsizetype i = posicao(Texto, Trecho);
    // When the piece is missing, the result is empty, unlike TextoAntes.
    return i < 0 ? QString() : Texto.mid(i + Trecho.length());
}

QString RemoveTrecho(const QString& Trecho, const QString& Texto, bool ManterTrecho)
{
    const qsizetype i = posicao(Texto, Trecho);
    if (i < 0)
        return Texto;
    // The piece comes first in the arguments. "abc-def" with "-" gives "abc" or, with
    // ManterTrecho, "abc-".
    return Texto.left(ManterTrecho ? i + Trecho.length() : i);
}

void JuntaLinhas(const QStringList& Lista, const QString& Separador, QString& Resultado)
{
    // Appends to Resultado without clearing it. Blank lines are skipped, and the separator gets
    // two spaces on each side.
    for (qsizetype i = 0; i < Lista.size(); ++i) {
        if (Lista[i].trimmed().isEmpty())
            continue;
        if (i > 0)
            Resultado += QStringLiteral("  ") + Separador + QStringLiteral("  ");
        Resultado += Lista[i];
    }
}

void ConfiguraRegional()
{
    text::setFormatSettings(text::FormatSettings::brazilian());
}

QString DataPorExtenso(const QString& Prefixo, const QDate& Data)
{
    return Prefixo + QStringLiteral(", ") + text::dateInWords(Data);
}

void OrdenaGrade(ui::DBGrid& Grid, int Coluna, data::ClientDataSet& Cds)
{
    // The guard lives until the function returns, covering the title changes and the index swap.
    const data::ControlsDisabled congelado(Cds);
    for (int i = 0; i < Grid.gridColumnCount(); ++i) {
        ui::GridColumn coluna = Grid.column(i);
        // The sorted column's title turns red and all the others navy.
        coluna.titleColor = i == Coluna ? QColor(255, 0, 0) : QColor(0, 0, 128);
        coluna.titleBold = true;
        Grid.setColumn(i, coluna);
    }
    const data::Field* campo = Grid.columnField(Coluna);
    // Titles are still recoloured when the column has no field or holds a nested dataset, which
    // cannot be sorted.
    if (campo == nullptr || campo->type() == data::FieldType::DataSet)
        return;
    // A lookup column sorts by this dataset's key fields of the lookup.
    const QString campos = campo->kind() == data::FieldKind::Lookup ? campo->keyFields() : campo->name();
    data::IndexOptions opcoes;
    opcoes.caseInsensitive = true;
    QString indice = campos;
    // A second click on the same column builds the descending index "<campos>DES". A third click
    // finds that name differs from campos and goes back to ascending.
    if (Cds.indexName() == campos) {
        indice = campos + QStringLiteral("DES");
        opcoes.descending = true;
    }
    // Deleted first, so the index is built anew with the options chosen now.
    if (Cds.hasIndex(indice))
        Cds.deleteIndex(indice);
    Cds.addIndex(indice, campos, opcoes);
    Cds.setIndexName(indice);
}

void DicaCelulaGrade(ui::DBGrid& Grid, const ui::DBGrid::Cell& Celula)
{
    // Leaving the cells clears the hint and restores the normal pause.
    if (Celula.row < 0 || Celula.column < 0) { // titles or record indicator
        Grid.setToolTip(QString());
        QToolTip::hideText();
        ui::Application::setHintPause(500);
        return;
    }
    const QString titulo = Grid.columnTitle(Celula.column);
    if (titulo.contains(QStringLiteral("lookup")))
        return;
    QString dica;
    if (!titulo.trimmed().isEmpty()) {
        const data::Field* campo = Grid.columnField(Celula.column);
        const QString valor =
            campo ? campo->formatValue(Grid.rowValue(Celula.row, campo->name())) : QString();
        // A blank title leaves the hint empty.
        dica = titulo + QStringLiteral(": \r  ") + valor;
    }
    // Shown with its carriage return as a line break, the value never read as markup.
    if (ui::hintText(dica) != Grid.toolTip()) {
        // The hint follows the mouse from cell to cell at once.
        ui::Application::setHintPause(1);
        QToolTip::hideText();
        ui::setHint(&Grid, dica);
    } else {
        // An unchanged hint restores the normal 500 pause.
        ui::Application::setHintPause(500);
    }
}

void FiltraDataSet(data::ClientDataSet& Cds, const QString& Filtro)
{
    try {
        if (!Cds.isActive())
            Cds.open();
        if (!Filtro.trimmed().isEmpty()) {
            // The filter is switched off before its text changes and on again after, so the new
            // text takes effect.
            Cds.setFiltered(false);
            Cds.setFilter(Filtro);
            Cds.setFiltered(true);
        } else {
            Cds.setFiltered(false);
            Cds.setFilter(QString());
            Cds.refresh();
        }
    } catch (...) {
        // Any error, whatever its type, becomes a silent abort. Its own message is not shown.
        throw ui::Abort();
    }
}

void CopiaChaveLookup(ui::DBLookupComboBox& Combo, QChar Tecla)
{
    // Character 13 is Enter. Any other key, or a combo without both sources, does nothing.
    if (Tecla != QChar(13) || Combo.dataSource() == nullptr || Combo.listSource() == nullptr)
        return;
    data::DataSet* dados = Combo.dataSource()->dataSet();
    data::DataSet* lista = Combo.listSource()->dataSet();
    if (dados == nullptr || lista == nullptr || !dados->isEditing())
        return;
    // The key of the list's current record is copied as text, whatever the field types.
    dados->field(Combo.dataField()).setAsString(lista->field(Combo.keyField()).asString());
}

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it throws instead.
[[noreturn]] void falhaJpeg(j_common_ptr info)
{
    char texto[JMSG_LENGTH_MAX];
    // format_message writes libjpeg's text for the current error into the buffer before it is
    // thrown.
    info->err->format_message(info, texto);
    throw std::runtime_error(texto);
}

// The picture of JPEG bytes; raises std::runtime_error when they do not decode.
QImage decodificaJpeg(const QByteArray& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr erro{};
    info.err = jpeg_std_error(&erro);
    erro.error_exit = falhaJpeg;
    jpeg_create_decompress(&info);
    // The guard destroys the decompressor on every way out, including a throw from falhaJpeg.
    struct Libera
    {
        jpeg_decompress_struct* info;
        ~Libera() { jpeg_destroy_decompress(info); }
    } libera{&info};
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Set between the header and the start, so the output has three components per pixel to match
    // Format_RGB888.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    QImage imagem(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW linha = imagem.scanLine(int(info.output_scanline));
        // Each scanline is decoded straight into the image row of the same index.
        jpeg_read_scanlines(&info, &linha, 1);
    }
    jpeg_finish_decompress(&info);
    return imagem;
}

QByteArray codificaJpeg(const QImage& origem, int qualidade)
{
    // Converted first, so that three components per pixel match input_components.
    const QImage imagem = origem.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr erro{};
    info.err = jpeg_std_error(&erro);
    erro.error_exit = falhaJpeg;
    jpeg_create_compress(&info);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    // The guard frees the buffer jpeg_mem_dest allocated and the compressor, on success after the
    // result has been copied, and on a throw.
    struct Libera
    {
        jpeg_compress_struct* info;
        unsigned char** saida;
        ~Libera()
        {
            jpeg_destroy_compress(info);
            std::free(*saida);
        }
    } libera{&info, &saida};
    jpeg_mem_dest(&info, &saida, &tamanho);
    info.image_width = JDIMENSION(imagem.width());
    info.image_height = JDIMENSION(imagem.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // libjpeg's defaults depend on in_color_space, so it is set before this call.
    jpeg_set_defaults(&info);
    // Quality runs from 0 to 100. TRUE keeps the quantization tables within baseline limits.
    jpeg_set_quality(&info, qualidade, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW linha = const_cast<uchar*>(imagem.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &linha, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied into the QByteArray before the guard frees the buffer.
    return QByteArray(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
}

QByteArray leArquivo(const QString& Arquivo)
{
    QFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo %1").arg(Arquivo).toStdString());
    return arquivo.readAll();
}

[[noreturn]] void imagemInvalida(const QString& Arquivo)
{
    throw std::runtime_error(
        QStringLiteral("O arquivo %1 não contém uma imagem válida").arg(Arquivo).toStdString());
}

} // namespace

void CarregaImagemBlob(data::ClientDataSet& Cds, const QString& Campo, ui::Image& Imagem)
{
    const data::Field& campo = Cds.field(Campo);
    if (Cds.isEmpty() || campo.isNull()) {
        Imagem.clear();
        return;
    }
    // Anything other than JPEG in the column raises std::runtime_error from decodificaJpeg.
    Imagem.setPicture(decodificaJpeg(campo.asBytes()));
}

void GravaImagemBlob(data::ClientDataSet& Cds, const QString& Campo, const QString& Arquivo)
{
    // Outside edit or insert, the call does nothing and raises nothing.
    if (!Cds.isEditing())
        return;
    const QString extensao = QFileInfo(Arquivo).suffix().toUpper();
    QByteArray jpeg;
    if (extensao == u"BMP") {
        QImage bitmap;
        if (!bitmap.loadFromData(leArquivo(Arquivo), "BMP"))
            imagemInvalida(Arquivo);
        jpeg = codificaJpeg(bitmap, 90);
    } else if (extensao == u"JPG" || extensao == u"JPEG") {
        jpeg = leArquivo(Arquivo);
        try {
            // Decoded only to check it. The stored bytes are the file's, unchanged.
            decodificaJpeg(jpeg);
        } catch (const std::runtime_error&) {
            imagemInvalida(Arquivo);
        }
    } else {
        throw std::runtime_error("Formato de imagem não suportado! Formato suportado: Jpeg ou Bitmap");
    }
    // Reached only after the file has been read and checked, so a bad file leaves the field as it
    // was.
    Cds.field(Campo).setValue(jpeg);
}

qint64 TamanhoArquivo(const QString& Arquivo)
{
    // A relative name is taken against the current directory. A directory also gives -1.
    const QFileInfo arquivo(QDir::current().absoluteFilePath(Arquivo));
    if (!arquivo.exists() || arquivo.isDir())
        return -1;
    return arquivo.size();
}
