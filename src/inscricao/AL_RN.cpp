#include "Regras.h"

// Alagoas and Rio Grande do Norte: the weighted sum times 10, modulus 11, remainder 10 giving 0.
namespace inscricao {

static bool digitoVezes10(std::string_view numero)
{
    const std::size_t base = numero.size() - 1;
    const int resto = somaDecrescente(numero, static_cast<int>(base) + 1) * 10 % 11;
    return digito(numero, base) == resto % 10;
}

int regraAL(std::string_view numero)
{
    // The third digit is the kind of company: 0, 3, 5, 7 or 8.
    if (numero.size() != 9 || !numero.starts_with("24") ||
        std::string_view("03578").find(numero[2]) == std::string_view::npos)
        return Invalida;
    return resposta(digitoVezes10(numero));
}

int regraRN(std::string_view numero)
{
    if ((numero.size() != 9 && numero.size() != 10) || !numero.starts_with("20"))
        return Invalida;
    return resposta(digitoVezes10(numero));
}

} // namespace inscricao
