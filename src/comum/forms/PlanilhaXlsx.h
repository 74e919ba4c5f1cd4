#pragma once

// A workbook of one worksheet written straight into an .xlsx file, row after row (rows must come
// in order: the cells of finished rows go to disk and are not kept in memory).
//
//   PlanilhaXlsx p(caminho, "Plan1");
//   p.cabecalho(0, "Código", 10);                        // row 0, bold
//   p.numero(1, 0, 42, PlanilhaXlsx::Formato::Inteiro);
//   p.fecha();                                           // the file is written here

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QDate;
class QDateTime;
class QTime;

class PlanilhaXlsx
{
public:
    // The number formats of a column, by the type of its field.
    enum class Formato
    {
        Nenhum,
        Decimal,  // "#,##0.00_);[Red](#,##0.00)"
        Inteiro,  // "#,##0_);[Red](#,##0)"
        Data,     // "dd/mm/yyyy"
        Hora,     // "hh:mm:ss AM/PM"
        DataHora, // "dd/mm/yyyy hh:mm:ss AM/PM"
    };

    // Raises std::runtime_error when the file cannot be created.
    PlanilhaXlsx(const QString& arquivo, const QString& nomePlanilha);
    ~PlanilhaXlsx();
    PlanilhaXlsx(const PlanilhaXlsx&) = delete;
    PlanilhaXlsx& operator=(const PlanilhaXlsx&) = delete;

    // A bold title in row 0, and the column's width in characters.
    void cabecalho(int coluna, const QString& titulo, double largura);
    void texto(int linha, int coluna, const QString& valor, Formato formato);
    void numero(int linha, int coluna, double valor, Formato formato);
    void data(int linha, int coluna, const QDate& valor, Formato formato);
    void dataHora(int linha, int coluna, const QDateTime& valor, Formato formato);
    void hora(int linha, int coluna, const QTime& valor, Formato formato);
    // An empty cell that keeps its column's number format.
    void vazio(int linha, int coluna, Formato formato);
    // Writes the file; raises std::runtime_error when it cannot.
    void fecha();

private:
    lxw_format* formato(Formato f) const { return m_formatos[int(f)]; }
    void confere(int erro) const;

    lxw_workbook* m_pasta;
    lxw_worksheet* m_planilha;
    lxw_format* m_negrito;
    lxw_format* m_formatos[6] = {};
};
