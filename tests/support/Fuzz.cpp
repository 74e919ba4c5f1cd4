/*
 * Drives a fuzz loop whose inputs are repeatable from a seed and a run number. Each next() reseeds
 * the generator from both, and the drawing methods build characters, text and bytes from it. The
 * seed comes from ZVK_FUZZ_SEED or random_device, and ZVK_FUZZ_RUN replays a single input. While
 * the object lives, a watchdog thread aborts on an input that runs past the hang limit, and signal
 * handlers print seed and run on a crash. Qt warnings gathered since the last input also fail it.
 */
#include "Fuzz.h"

#include <QtGlobal>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

qint64 agoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double segundos(const char* variavel, double padrao)
{
    bool ok = false;
    const double v = qEnvironmentVariable(variavel).toDouble(&ok);
    // A missing, unparsable or negative value takes the default, but 0 is kept.
    // ZVK_FUZZ_HANG_SECONDS=0 turns the hang check off, and ZVK_FUZZ_SECONDS=0 runs only the 50
    // minimum inputs.
    return ok && v >= 0 ? v : padrao;
}

// One input's generator from the run's seed and its number (SplitMix64), so an input is made
// again without the ones before it.
quint64 mistura(quint64 semente, quint64 rodada)
{
    // Each run number maps to its own state, so run 7 of a seed yields the same generator whatever
    // ran before it.
    quint64 z = semente + 0x9E3779B97F4A7C15ull * (rodada + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QString mostra(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate() || c.unicode() > 0xFF)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

constexpr int MinimoRodadas = 50;

// A crash names the input that caused it: the run's name, seed and number, written from the signal
// handler on a stack of its own (a stack overflow leaves none).
struct Corrente
{
    // Plain storage that the signal handler can read without allocating.
    char nome[64] = {};
    unsigned long long semente = 0;
    std::atomic<int> rodada{-1};
} corrente;

void aoQuebrar(int sinal)
{
    char linha[256];
    const int n = std::snprintf(linha, sizeof linha,
                                "\nCRASH (signal %d): fuzz %s: ZVK_FUZZ_SEED=%llu ZVK_FUZZ_RUN=%d\n", sinal,
                                corrente.nome, corrente.semente, corrente.rodada.load());
    // The line goes out unbuffered with write on the stderr descriptor.
    [[maybe_unused]] const ssize_t escritos = n > 0 ? ::write(STDERR_FILENO, linha, std::size_t(n)) : 0;
    // With the default action restored, raising the signal again still ends the process by that
    // same signal once the line is out.
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

// Qt's warnings during a run (a misused call on the way of an input) fail the input.
QStringList avisos;
QtMessageHandler anterior = nullptr;

void guardaAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    // Debug, info and QStandardPaths messages are not counted, and every message is still passed
    // to the handler installed before.
    if (tipo != QtDebugMsg && tipo != QtInfoMsg && !texto.startsWith(QLatin1String("QStandardPaths")))
        avisos.append(texto);
    if (anterior)
        anterior(tipo, contexto, texto);
}

void vigiaQuebras()
{
    // Installed once per process, so later Fuzz objects share the same alternate stack and
    // handlers.
    static bool instalado = false;
    if (instalado)
        return;
    instalado = true;
    // A static 64 KiB stack, together with SA_ONSTACK, lets the handler run even after a stack
    // overflow.
    static char pilha[1 << 16];
    stack_t ss{};
    ss.ss_sp = pilha;
    ss.ss_size = sizeof pilha;
    sigaltstack(&ss, nullptr);
    struct sigaction sa
    {
    };
    sa.sa_handler = aoQuebrar;
    sa.sa_flags = SA_ONSTACK;
    for (int sinal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(sinal, &sa, nullptr);
}

} // namespace

Fuzz::Fuzz(const char* nome) : m_nome(QString::fromUtf8(nome))
{
    bool ok = false;
    m_semente = qEnvironmentVariable("ZVK_FUZZ_SEED").toULongLong(&ok);
    if (!ok)
        m_semente = std::random_device()() * 0x100000000ull + std::random_device()();
    const int unica = qEnvironmentVariable("ZVK_FUZZ_RUN").toInt(&ok);
    if (ok)
        m_unicaRodada = unica;
    m_limiteMs = qint64(segundos("ZVK_FUZZ_SECONDS", 0.4) * 1000);
    m_travaMs = qint64(segundos("ZVK_FUZZ_HANG_SECONDS", 30) * 1000);
    std::fprintf(stderr, "fuzz %s: seed %llu (ZVK_FUZZ_SEED=%llu repeats it)\n", nome,
                 static_cast<unsigned long long>(m_semente), static_cast<unsigned long long>(m_semente));
    std::snprintf(corrente.nome, sizeof corrente.nome, "%s", nome);
    corrente.semente = m_semente;
    vigiaQuebras();
    avisos.clear();
    // From here until the destructor restores the previous handler, warnings go to avisos.
    anterior = qInstallMessageHandler(guardaAviso);
    m_inicioMs = agoraMs();
    m_inicioEntradaMs = m_inicioMs;
    m_vigia = std::thread([this] { vigia(); });
}

Fuzz::~Fuzz()
{
    {
        // m_fim is set under the mutex that vigia waits with, so the wakeup cannot fall between
        // its check and its wait.
        std::lock_guard lock(m_mutex);
        m_fim = true;
    }
    m_parar.notify_all();
    m_vigia.join();
    // No later next() call checks the last input's warnings, so they are checked here.
    confereAvisos();
    qInstallMessageHandler(anterior);
    std::fprintf(stderr, "fuzz %s: %d inputs\n", qPrintable(m_nome), m_rodada + 1);
}

void Fuzz::confereAvisos()
{
    if (!avisos.isEmpty())
        ADD_FAILURE() << "Qt warned: " << qPrintable(avisos.join(u'\n')) << "\n" << *this;
    avisos.clear();
}

bool Fuzz::next()
{
    // m_rodada is -1 before the first input, so the first call has no warnings to check.
    if (m_rodada >= 0)
        confereAvisos();
    // With ZVK_FUZZ_RUN=12, the first call jumps from -1 to 12 and returns true, and the second
    // finds 12 >= 12 and returns false.
    if (m_unicaRodada >= 0) {
        if (m_rodada >= m_unicaRodada)
            return false;
        m_rodada = m_unicaRodada;
    } else {
        // At least 50 inputs run, then the loop stops once the time limit since construction has
        // passed (0.4 s by default).
        if (m_rodada + 1 >= MinimoRodadas && agoraMs() - m_inicioMs >= m_limiteMs)
            return false;
        ++m_rodada;
    }
    corrente.rodada = m_rodada;
    m_rng.seed(mistura(m_semente, quint64(m_rodada)));
    // The description is cleared so that a hang report never shows the previous input's text.
    entrada(QString());
    // The hang clock restarts for each input, so the limit is per input.
    m_inicioEntradaMs = agoraMs();
    return true;
}

void Fuzz::entrada(const QString& descricao)
{
    std::lock_guard lock(m_mutex);
    m_entrada = descricao;
}

QString Fuzz::rastro() const
{
    // The seed and run make the input again: a long one is shown by its start.
    constexpr int Mostrados = 300;
    // An input of 1000 characters shows its first 300, escaped, followed by "... (1000
    // characters)".
    const QString entrada =
        m_entrada.size() <= Mostrados
            ? mostra(m_entrada)
            : mostra(m_entrada.left(Mostrados)) + QStringLiteral("... (%1 characters)").arg(m_entrada.size());
    return QStringLiteral("fuzz %1: ZVK_FUZZ_SEED=%2 ZVK_FUZZ_RUN=%3 input \"%4\"")
        .arg(m_nome, QString::number(m_semente), QString::number(m_rodada), entrada);
}

void Fuzz::vigia()
{
    std::unique_lock lock(m_mutex);
    while (!m_fim) {
        m_parar.wait_for(lock, std::chrono::milliseconds(200));
        // The watchdog wakes every 200 ms or on notify. rastro runs under the held mutex, which
        // guards m_entrada against a concurrent entrada().
        if (!m_fim && m_travaMs > 0 && agoraMs() - m_inicioEntradaMs.load() > m_travaMs) {
            std::fprintf(stderr, "HANG: %s\n", qPrintable(rastro()));
            std::fflush(stderr);
            std::abort();
        }
    }
}

int Fuzz::numero(int menor, int maior)
{
    return std::uniform_int_distribution<int>(menor, maior)(m_rng);
}

bool Fuzz::chance(int porCento)
{
    // numero(0, 99) has 100 equal outcomes, so chance(20) is true for 0 to 19. chance(0) is never
    // true and chance(100) always is.
    return numero(0, 99) < porCento;
}

const QString& Fuzz::escolhe(const QStringList& opcoes)
{
    // opcoes must not be empty.
    return opcoes[numero(0, int(opcoes.size()) - 1)];
}

QString Fuzz::caractere()
{
    // Of 20 equal outcomes, cases 0 to 6 take 5% each and printable ASCII takes the other 65%.
    switch (numero(0, 19)) {
    case 0:
        return QString(QChar(char16_t(numero(0, 0x1F)))); // control, NUL included
    case 1:
        return QString(QChar(char16_t(numero(0xA0, 0xFF)))); // Latin-1
    case 2: {
        static const char16_t extras[] = {u'€', u'‚', u'ƒ', u'„', u'…', u'†', u'‰', u'Š', u'‹', u'Œ',
                                          u'Ž', u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™'};
        return QString(QChar(extras[numero(0, int(std::size(extras)) - 1)]));
    }
    case 3:
        return QString(QChar(char16_t(numero(0x100, 0xD7FF)))); // outside Windows-1252
    case 4:
        return QString(QChar(char16_t(numero(0xD800, 0xDFFF)))); // a lone surrogate half
    case 5:
        return QString::fromUcs4(U"\U0001F600"); // a pair
    case 6:
        return QString(QChar(char16_t(0x0660 + numero(0, 9)))); // a digit that is not ASCII
    default:
        return QString(QChar(char16_t(numero(0x20, 0x7E))));
    }
}

QString Fuzz::lixo(int maximo)
{
    QString s;
    const int n = numero(0, maximo);
    for (int i = 0; i < n; ++i)
        s += caractere();
    return s;
}

QString Fuzz::texto(const QStringList& pecas, int partes)
{
    QString s;
    const int n = numero(0, partes);
    for (int i = 0; i < n; ++i) {
        // The part is up to 4 random characters when there are no pieces, and in 20% of parts
        // otherwise.
        const QString parte = pecas.isEmpty() || chance(20) ? lixo(4) : escolhe(pecas);
        // 3% of parts repeat 100 to 20000 times, so a 4-character part can grow to 80000
        // characters.
        s += chance(3) ? parte.repeated(numero(100, 20000)) : parte;
        if (chance(50))
            s += u' ';
    }
    return s;
}

QByteArray Fuzz::bytes(const QList<QByteArray>& pecas, int maximo)
{
    QByteArray b;
    const int n = numero(0, maximo);
    // Pieces are appended whole, so the size can pass n. With n = 10, a size of 9 and a 5-byte
    // piece, the result ends at 14.
    while (b.size() < n) {
        if (!pecas.isEmpty() && chance(40))
            b += pecas[numero(0, int(pecas.size()) - 1)];
        else if (chance(15))
            b += chance(50) ? "\r\n" : "\n";
        else
            b += char(numero(0, 255));
    }
    return b;
}

std::ostream& operator<<(std::ostream& os, const Fuzz& fuzz)
{
    // This lets a gtest failure stream the trace, as confereAvisos does with *this.
    return os << qPrintable(fuzz.rastro());
}
