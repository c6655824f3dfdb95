#include "lottery/PriceTableFile.h"

#include "util/SafeFile.h"

#include <QDir>
#include <QFile>

QString PriceTableFileName(const QString& aProgramFolder)
{
    return QDir(aProgramFolder).filePath(QStringLiteral("precos-aposta.txt"));
}

TProblem<TPriceFault> PriceTableTextProblem(const QString& aText)
{
    TProblem<TPriceFault> problem;
    const TPriceTable table = TPriceTable::Parse(aText, &problem);
    if (!problem && table.IsEmpty())
        problem = {TPriceFault::Empty,
                   QStringLiteral("A tabela de preços não tem nenhum preço: escreva uma linha data;preço;fonte para "
                                  "cada preço, como 09/07/2025;6,00;onde o preço foi publicado.")};
    return problem;
}

TPriceTableInForce PriceTableInForce(const QString& aProgramFolder)
{
    TPriceTableInForce inForce;
    const QString fileName = PriceTableFileName(aProgramFolder);
    QFile file(fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            inForce.Problem = {TPriceFault::Unreadable,
                               QStringLiteral("Não foi possível ler a tabela de preços \"%1\": %2. Vale a tabela que "
                                              "vem com o programa.")
                                   .arg(QDir::toNativeSeparators(fileName), file.errorString())};
        } else {
            inForce.Text = QString::fromUtf8(file.readAll()).remove(u'\r');
            const TProblem<TPriceFault> problem = PriceTableTextProblem(inForce.Text);
            if (!problem) {
                inForce.Table = TPriceTable::Parse(inForce.Text);
                inForce.Own = true;
                return inForce;
            }
            inForce.Problem = {problem.Reason,
                               QStringLiteral("A tabela de preços \"%1\" não pode ser usada: %2 Vale a tabela que vem "
                                              "com o programa até que ela seja corrigida em Configurações "
                                              "específicas.")
                                   .arg(QDir::toNativeSeparators(fileName), problem.Text),
                               problem.Where};
        }
    }
    if (inForce.Text.isEmpty())
        inForce.Text = DefaultPriceTableText();
    inForce.Table = DefaultPriceTable();
    return inForce;
}

TProblem<TPriceFault> PriceTableSave(const QString& aProgramFolder, const QString& aText)
{
    if (const TProblem<TPriceFault> problem = PriceTableTextProblem(aText))
        return problem;
    QString text = aText;
    text.remove(u'\r');
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QString fileName = PriceTableFileName(aProgramFolder);
    // The shipped text is no copy of the player's: the program's own table stays in force, and a
    // later version's prices with it.
    if (text == DefaultPriceTableText()) {
        QFile file(fileName);
        if (file.exists() && !file.remove())
            return {TPriceFault::Unwritable, QStringLiteral("Não foi possível apagar a tabela de preços \"%1\": %2.")
                                                 .arg(QDir::toNativeSeparators(fileName), file.errorString())};
        return {};
    }
    QString error;
    if (!WriteFileAtomic(fileName, text.toUtf8(), &error))
        return {TPriceFault::Unwritable, QStringLiteral("Não foi possível gravar a tabela de preços em \"%1\": %2.")
                                             .arg(QDir::toNativeSeparators(fileName), error)};
    return {};
}
