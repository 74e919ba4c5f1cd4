#pragma once

// A bounded, seeded fuzz run: inputs made from one seed for a while, each run reproducible alone.
//
//   Fuzz fuzz("filtro");
//   while (fuzz.next()) {
//       const QString texto = fuzz.texto(Pecas, 12);
//       fuzz.entrada(texto);                         // shown if the run fails or hangs
//       ... ASSERT_...(...) << fuzz;
//   }
//
// A crash, a hang or a warning of Qt names the seed and the run of its input.
// ZVK_FUZZ_SECONDS sets how long each fuzz test runs (default 0.4 s, at least 50 inputs);
// ZVK_FUZZ_SEED repeats a run (every test prints its seed); ZVK_FUZZ_RUN with the seed makes only
// that one input again. An input that takes longer than ZVK_FUZZ_HANG_SECONDS (default 30) ends the
// program with the seed, the run and the input.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <random>
#include <thread>

class Fuzz
{
public:
    explicit Fuzz(const char* nome);
    ~Fuzz();
    Fuzz(const Fuzz&) = delete;
    Fuzz& operator=(const Fuzz&) = delete;

    // Starts the next input; false once the time is up.
    bool next();

    // The input as a failure shows it.
    void entrada(const QString& descricao);
    const QString& entrada() const { return m_entrada; }

    // What makes this input again: "seed S, run R, input ...".
    QString rastro() const;

    std::mt19937_64& rng() { return m_rng; }
    int numero(int menor, int maior); // both included
    bool chance(int porCento);
    const QString& escolhe(const QStringList& opcoes);

    // Any character a user can type or a file can hold: ASCII, Latin-1, the extras of Windows-1252,
    // characters outside it, control characters, a lone surrogate half, a surrogate pair.
    QString caractere();
    // Up to `maximo` characters of caractere(), most of them printable ASCII.
    QString lixo(int maximo);
    // Up to `partes` parts, each a piece of the list (the grammar's words) or a bit of lixo(), and
    // sometimes one part repeated many times (long and deep inputs).
    QString texto(const QStringList& pecas, int partes);
    // Up to `maximo` bytes of any value, with line ends and the given pieces mixed in.
    QByteArray bytes(const QList<QByteArray>& pecas, int maximo);

private:
    void vigia();
    void confereAvisos();

    QString m_nome;
    quint64 m_semente;
    int m_rodada = -1;
    int m_unicaRodada = -1;
    qint64 m_limiteMs;
    qint64 m_inicioMs;
    std::mt19937_64 m_rng;
    QString m_entrada;

    // The watchdog: the start of the current input, read by its thread.
    std::atomic<qint64> m_inicioEntradaMs{0};
    qint64 m_travaMs;
    std::mutex m_mutex;
    std::condition_variable m_parar;
    bool m_fim = false;
    std::thread m_vigia;
};

std::ostream& operator<<(std::ostream& os, const Fuzz& fuzz);
