#include "tools/checkcommand.h"

#include "tools/examcheck.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace tentor {

namespace {

const char Usage[] = "Gebruik: tentor-check BESTAND...\n"
                     "       tentor-check --json BESTAND\n"
                     "Controleert examenbestanden (.tnr) zoals Tentor ze inleest.\n"
                     "Uitvoer per waarschuwing: BESTAND:REGEL: waarschuwing: TEKST\n"
                     "Afsluitcode: 0 zonder waarschuwingen, 1 met waarschuwingen,\n"
                     "2 als een bestand niet gelezen kon worden.\n";

// Reads one file; false (with the error on err) when it cannot be read.
bool check(const QString& path, CheckReport& report, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "tentor-check: " << path << ": kan niet geopend worden: " << file.errorString()
            << Qt::endl;
        return false;
    }
    report = checkExam(file);
    if (report.result.readError) {
        err << "tentor-check: " << path << ": leesfout: " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

QString counted(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    bool json = false;
    QStringList paths;
    bool options = true;
    for (const QString& a : arguments) {
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && a == QLatin1String("--json")) {
            json = true;
        } else if (options && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            out << Usage;
            return CheckClean;
        } else if (options && a == QLatin1String("--version")) {
            out << "tentor-check (Tentor) versie " TENTOR_VERSION "\n";
            return CheckClean;
        } else if (options && a.startsWith(u'-') && a.size() > 1) {
            err << "tentor-check: onbekende optie " << a << "\n" << Usage;
            return CheckUnreadable;
        } else {
            paths << a;
        }
    }
    if (paths.isEmpty() || (json && paths.size() != 1)) {
        err << Usage;
        return CheckUnreadable;
    }

    if (json) {
        CheckReport report;
        if (!check(paths.first(), report, err))
            return CheckUnreadable;
        out << QJsonDocument(reportJson(paths.first(), report)).toJson(QJsonDocument::Indented);
        out.flush();
        return report.warnings.isEmpty() ? CheckClean : CheckWarnings;
    }

    int status = CheckClean;
    for (const QString& path : paths) {
        CheckReport report;
        if (!check(path, report, err)) {
            status = CheckUnreadable;
            continue;
        }
        for (const CheckWarning& w : report.warnings)
            out << path << ':' << w.line << ": waarschuwing: " << w.message << '\n';
        out << path << ": " << counted(report.result.loadedCount, "vraag", "vragen")
            << " ingelezen; sleutels: " << keyCounts(report.result) << "; "
            << (report.warnings.isEmpty()
                    ? QStringLiteral("geen waarschuwingen")
                    : counted(report.warnings.size(), "waarschuwing", "waarschuwingen"))
            << '\n';
        if (!report.warnings.isEmpty() && status == CheckClean)
            status = CheckWarnings;
    }
    out.flush();
    return status;
}

} // namespace tentor
