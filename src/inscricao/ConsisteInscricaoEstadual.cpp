#include "Regras.h"

#include <cctype>
#include <string>

using namespace inscricao;

namespace {

struct Estado
{
    const char* uf;
    int (*regra)(std::string_view);
};

const Estado estados[] = {
    {"AC", regraAC},       {"AL", regraAL},       {"AM", regraModulo11}, {"AP", regraAP},
    {"BA", regraBA},       {"CE", regraModulo11}, {"DF", regraDF},       {"ES", regraModulo11},
    {"GO", regraGO},       {"MA", regraMA},       {"MG", regraMG},       {"MS", regraMS},
    {"MT", regraMT},       {"PA", regraPA},       {"PB", regraModulo11}, {"PE", regraPE},
    {"PI", regraModulo11}, {"PR", regraPR},       {"RJ", regraRJ},       {"RN", regraRN},
    {"RO", regraRO},       {"RR", regraRR},       {"RS", regraRS},       {"SC", regraModulo11},
    {"SE", regraModulo11}, {"SP", regraSP},       {"TO", regraTO},
};

std::string maiusculasSemBrancos(const char* texto)
{
    std::string resultado(texto);
    resultado.erase(0, resultado.find_first_not_of(' '));
    resultado.erase(resultado.find_last_not_of(' ') + 1);
    for (char& c : resultado)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return resultado;
}

} // namespace

// Answers 0 for a valid state tax id, 1 for an invalid one and 2 for incorrect data (no text, an
// unknown state, a character that belongs to no number). Dots, slashes and dashes of the mask and the
// blanks around the text are ignored; "ISENTO" (exempt) is accepted for every state.
extern "C" __attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char* Inscricao,
                                                                                const char* UF)
{
    if (Inscricao == nullptr || UF == nullptr)
        return DadosIncorretos;
    const std::string uf = maiusculasSemBrancos(UF);
    const Estado* estado = nullptr;
    for (const Estado& candidato : estados)
        if (uf == candidato.uf)
            estado = &candidato;
    if (estado == nullptr)
        return DadosIncorretos;

    const std::string texto = maiusculasSemBrancos(Inscricao);
    if (texto == "ISENTO")
        return Valida;
    std::string numero;
    for (char c : texto) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            numero += c;
        else if (c == 'P' && uf == "SP" && numero.empty()) // rural producer
            numero += c;
        else if (c != '.' && c != '/' && c != '-')
            return DadosIncorretos;
    }
    if (numero.empty() || numero == "P")
        return DadosIncorretos;
    return estado->regra(numero);
}
