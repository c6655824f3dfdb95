#pragma once

// TfrmTabelaPrecos: the player's price table, opened from the specific settings ("Editar tabela de
// preços…"). It shows the table in force as text, with the comment lines that say where each price
// was found. "Salvar" keeps the text as the player's copy when it reads as a table, and closes;
// otherwise it says what is wrong and on which line, puts the cursor there and keeps the text
// typed. "Restaurar padrão" puts the shipped table's text in the box (kept by "Salvar" only);
// "Cancelar" closes without keeping anything.

#include "app/TfrmBaseDLG.h"
#include "lottery/PriceTableFile.h"
#include "ui_TfrmTabelaPrecos.h"

#include <QString>

class TfrmTabelaPrecos : public TfrmBaseDLG, private Ui::TfrmTabelaPrecos
{
    Q_OBJECT
public:
    // The controls of the form file, under their names.
    using Ui::TfrmTabelaPrecos::btnCancelar;
    using Ui::TfrmTabelaPrecos::btnRestaurarPadrao;
    using Ui::TfrmTabelaPrecos::btnSalvar;
    using Ui::TfrmTabelaPrecos::lblPrecos;
    using Ui::TfrmTabelaPrecos::mmoPrecos;

    // aProgramFolder: where the player's copy is kept; its text (or the shipped one) fills the box.
    explicit TfrmTabelaPrecos(const QString& aProgramFolder, QWidget* aParent = nullptr);

    // True once "Salvar" has kept the table.
    bool Saved() const { return FSaved; }

private:
    void btnSalvarClick();
    void btnRestaurarPadraoClick();

    QString FProgramFolder;
    bool FSaved = false;
};

// The price table in force for the program: PriceTableInForce of the program folder. A player's
// copy that cannot be used is logged and the player told, once in a run for each problem.
TPriceTableInForce PriceTableOfProgram(QWidget* aParent);
