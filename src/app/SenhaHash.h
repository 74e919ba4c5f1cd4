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
