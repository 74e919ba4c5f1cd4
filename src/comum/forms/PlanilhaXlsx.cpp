/*
 * Wraps a libxlsxwriter workbook with one sheet in constant-memory mode and turns every failed
 * library call into std::runtime_error. The constructor creates the workbook, the sheet, a bold
 * format for titles and one number format for each Formato value. The writers pick a format by the
 * enum's position in m_formatos. fecha hands the workbook over and closes it, which leaves the
 * destructor nothing to close.
 */
#include "PlanilhaXlsx.h"

#include <QDateTime>
#include <stdexcept>
#include <utility>
#include <xlsxwriter.h>

namespace {

// The formats in the workbook's own codes (the spreadsheet program shows them in the user's language).
const char* const codigos[] = {
    nullptr,          "#,##0.00_);[Red](#,##0.00)", "#,##0_);[Red](#,##0)", "dd/mm/yyyy",
    "hh:mm:ss AM/PM", "dd/mm/yyyy hh:mm:ss AM/PM"};

lxw_datetime momento(const QDate& d, const QTime& t)
{
    // Fractions of a second go into the seconds: 10:30:15.250 becomes second 15.25.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

PlanilhaXlsx::PlanilhaXlsx(const QString& arquivo, const QString& nomePlanilha)
{
    lxw_workbook_options opcoes{};
    // In constant-memory mode the library flushes a row once a later row is started, which is why
    // rows must be written in order.
    opcoes.constant_memory = LXW_TRUE;
    m_pasta = workbook_new_opt(arquivo.toLocal8Bit().constData(), &opcoes);
    if (!m_pasta)
        throw std::runtime_error("Não foi possível criar a planilha " + arquivo.toStdString());
    m_planilha = workbook_add_worksheet(m_pasta, nomePlanilha.toUtf8().constData());
    // The destructor does not run when the constructor throws, so the workbook is closed here.
    if (!m_planilha) {
        workbook_close(m_pasta);
        throw std::runtime_error("Nome de planilha inválido: " + nomePlanilha.toStdString());
    }
    m_negrito = workbook_add_format(m_pasta);
    format_set_bold(m_negrito);
    // Starts at 1: Formato::Nenhum keeps a null format, so its cells are written with the
    // library's default.
    for (int i = 1; i < 6; ++i) {
        m_formatos[i] = workbook_add_format(m_pasta);
        format_set_num_format(m_formatos[i], codigos[i]);
    }
}

PlanilhaXlsx::~PlanilhaXlsx()
{
    if (m_pasta)
        workbook_close(m_pasta);
}

void PlanilhaXlsx::confere(int erro) const
{
    if (erro != LXW_NO_ERROR)
        throw std::runtime_error(lxw_strerror(lxw_error(erro)));
}

void PlanilhaXlsx::cabecalho(int coluna, const QString& titulo, double largura)
{
    confere(worksheet_write_string(m_planilha, 0, lxw_col_t(coluna), titulo.toUtf8().constData(), m_negrito));
    confere(worksheet_set_column(m_planilha, lxw_col_t(coluna), lxw_col_t(coluna), largura, nullptr));
}

void PlanilhaXlsx::texto(int linha, int coluna, const QString& valor, Formato f)
{
    confere(worksheet_write_string(m_planilha, lxw_row_t(linha), lxw_col_t(coluna),
                                   valor.toUtf8().constData(), formato(f)));
}

void PlanilhaXlsx::numero(int linha, int coluna, double valor, Formato f)
{
    confere(worksheet_write_number(m_planilha, lxw_row_t(linha), lxw_col_t(coluna), valor, formato(f)));
}

void PlanilhaXlsx::data(int linha, int coluna, const QDate& valor, Formato f)
{
    lxw_datetime dt = momento(valor, QTime(0, 0));
    confere(worksheet_write_datetime(m_planilha, lxw_row_t(linha), lxw_col_t(coluna), &dt, formato(f)));
}

void PlanilhaXlsx::dataHora(int linha, int coluna, const QDateTime& valor, Formato f)
{
    lxw_datetime dt = momento(valor.date(), valor.time());
    confere(worksheet_write_datetime(m_planilha, lxw_row_t(linha), lxw_col_t(coluna), &dt, formato(f)));
}

void PlanilhaXlsx::hora(int linha, int coluna, const QTime& valor, Formato f)
{
    // A time alone is the fraction of a day.
    numero(linha, coluna, valor.msecsSinceStartOfDay() / 86400000.0, f);
}

void PlanilhaXlsx::vazio(int linha, int coluna, Formato f)
{
    confere(worksheet_write_blank(m_planilha, lxw_row_t(linha), lxw_col_t(coluna), formato(f)));
}

void PlanilhaXlsx::fecha()
{
    // m_pasta is cleared before the result is checked, so even a failed close is never repeated by
    // the destructor.
    lxw_workbook* pasta = std::exchange(m_pasta, nullptr);
    confere(workbook_close(pasta));
}
