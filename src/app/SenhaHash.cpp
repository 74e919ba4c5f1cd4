/*
 * Password hashing over libsodium's Argon2id string format. IniciaSodium runs sodium_init once per
 * process and is called first by HashSenha and SenhaConfere. The counter Minimos is shared by
 * every CustoMinimoDeSenha object: each one raises it while it lives, and HashSenha reads it to
 * choose the cost of each new hash.
 */
#include "SenhaHash.h"

#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace {

void IniciaSodium()
{
    // The static is initialised on the first call only, so a failed start is remembered and every
    // later call raises again.
    static const bool iniciado = sodium_init() >= 0;
    if (!iniciado)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de senhas (libsodium).");
}

// The cost of a new hash; CustoMinimoDeSenha lowers it while it lives.
std::atomic<int> Minimos{0};

} // namespace

QString HashSenha(const QString& Senha)
{
    IniciaSodium();
    const QByteArray senha = Senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The counter is read once, so the operations limit and the memory limit always come from the
    // same choice.
    const bool minimo = Minimos > 0;
    if (crypto_pwhash_str(hash, senha.constData(), senha.size(),
                          minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Memória insuficiente para gerar o hash da senha.");
    // The text crypto_pwhash_str writes is ASCII and null-terminated, so Latin-1 carries it over
    // unchanged.
    return QString::fromLatin1(hash);
}

bool SenhaConfere(const QString& Hash, const QString& Senha)
{
    IniciaSodium();
    // A text without the Argon2id prefix, such as a password stored as it was typed, gives false
    // before libsodium is called.
    if (!EhHashSenha(Hash))
        return false;
    const QByteArray hash = Hash.toLatin1();
    const QByteArray senha = Senha.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), senha.constData(), senha.size()) == 0;
}

bool EhHashSenha(const QString& Texto)
{
    return Texto.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

CustoMinimoDeSenha::CustoMinimoDeSenha()
{
    ++Minimos;
}

CustoMinimoDeSenha::~CustoMinimoDeSenha()
{
    --Minimos;
}
