/*
 * Shared arithmetic for the state rules: a prefix test, two weighted digit sums and the modulus-11
 * check digit.
 */
#include "Regras.h"

namespace inscricao {

bool comecaCom(std::string_view numero, std::initializer_list<std::string_view> prefixos)
{
    for (std::string_view prefixo : prefixos)
        if (numero.starts_with(prefixo))
            return true;
    return false;
}

int somaPonderada(std::string_view numero, std::initializer_list<int> pesos)
{
    int soma = 0;
    std::size_t posicao = 0;
    for (int peso : pesos)
        soma += digito(numero, posicao++) * peso;
    return soma;
}

int somaDecrescente(std::string_view numero, int primeiro)
{
    int soma = 0;
    // Reads primeiro - 1 digits; with 9, it reads positions 0 to 7.
    for (int peso = primeiro, posicao = 0; peso >= 2; --peso, ++posicao)
        soma += digito(numero, posicao) * peso;
    return soma;
}

int modulo11(int soma)
{
    const int resto = soma % 11;
    // Example: soma 25 leaves 3, giving 8.
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace inscricao
