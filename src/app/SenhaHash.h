#pragma once

// Passwords are never kept: only a salted Argon2id hash of them (libsodium's crypto_pwhash_str, a
// self-describing text of at most 127 characters that carries its salt and cost).
//
//   USUARIO.DES_SENHA = HashSenha(senhaDigitada);
//   if (SenhaConfere(USUARIO.DES_SENHA, senhaDigitada)) ...

#include <QString>

// A new hash of the password (a new random salt every call). Raises std::runtime_error when the
// machine lacks the memory the hash needs.
QString HashSenha(const QString& Senha);

// Whether the password is the one the hash was made from; false for a text that is no such hash.
bool SenhaConfere(const QString& Hash, const QString& Senha);

// Whether the text is a hash HashSenha could have made (and not a password).
bool EhHashSenha(const QString& Texto);

// While an object of this class lives, HashSenha makes its hashes at libsodium's least cost instead
// of its interactive one (half a second and 64 MiB a hash on a small machine). For the tests whose
// subject is not the hash's strength: a hash carries its cost, so checking such a hash is as cheap.
class CustoMinimoDeSenha
{
public:
    CustoMinimoDeSenha();
    ~CustoMinimoDeSenha();
    CustoMinimoDeSenha(const CustoMinimoDeSenha&) = delete;
    CustoMinimoDeSenha& operator=(const CustoMinimoDeSenha&) = delete;
};
