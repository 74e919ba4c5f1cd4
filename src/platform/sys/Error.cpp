/*
 * Turns an errno code into a short Portuguese message for the user. The common disk, permission,
 * path and resource codes have fixed texts, and any other code gets a generic text.
 */
#include "Error.h"

#include <cerrno>
#include <cstring>

namespace sys {

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Espaço em disco insuficiente");
    case EDQUOT:
        return QStringLiteral("Cota de disco do usuário esgotada");
    case EFBIG:
        return QStringLiteral("Arquivo maior que o permitido");
    case EACCES:
    // EACCES and EPERM share one message.
    case EPERM:
        return QStringLiteral("Permissão negada");
    case EROFS:
        return QStringLiteral("Disco somente para leitura");
    case EIO:
        return QStringLiteral("Falha de leitura ou gravação no disco");
    case ENOENT:
        return QStringLiteral("Arquivo ou pasta não encontrado");
    case ENOTDIR:
        return QStringLiteral("Parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("Existe uma pasta com esse nome");
    case EEXIST:
        return QStringLiteral("Já existe um arquivo com esse nome");
    case ENAMETOOLONG:
        return QStringLiteral("Nome de arquivo longo demais");
    case EMFILE:
    // The per-process and the system-wide limits share one message.
    case ENFILE:
        return QStringLiteral("Arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("Memória insuficiente");
    case EBUSY:
        return QStringLiteral("Arquivo ou disco em uso");
    default:
        // Other codes show their number and the C library's text, decoded from the local 8-bit
        // encoding.
        return QStringLiteral("Erro %1 do sistema (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace sys
