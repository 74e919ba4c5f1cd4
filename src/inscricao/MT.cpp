#include "Regras.h"

#include <string>

// Mato Grosso: eleven digits, shorter numbers completed with zeros on the left.
namespace inscricao {

int regraMT(std::string_view numero)
{
    if (numero.size() > 11)
        return Invalida;
    const std::string completo = std::string(11 - numero.size(), '0') + std::string(numero);
    return resposta(digito(completo, 10) ==
                    modulo11(somaPonderada(completo, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

} // namespace inscricao
