#pragma once

// A check run when the user leaves an edit while its row is edited or inserted (the NCM's length,
// a document's check digits): when Erro gives a message, a plain box shows it, the field is emptied
// when asked, and the focus goes back to the edit. Leaving for the form's own buttons (cancel, exit)
// and closing the form check nothing, so a row can always be given up.
//
//   ValidaAoSair(*this, edtCnpj, Esvazia, [this] {
//       return ValidaCNPJ(edtCnpj->text()) ? QString() : "CNPJ Invalido Digite Novamente ...";
//   });

#include <QString>
#include <functional>

class TF_CadastroPadrao;
namespace ui {
class DBEdit;
}

enum class TCampoRecusado
{
    Mantem,
    Esvazia
};

void ValidaAoSair(TF_CadastroPadrao& Form, ui::DBEdit* Edit, TCampoRecusado Campo,
                  std::function<QString()> Erro);

// Whether leaving Edit now calls for its check, as ValidaAoSair decides it: for a form whose check
// does more than show a message.
bool ValidaSaida(TF_CadastroPadrao& Form, ui::DBEdit* Edit);
