// Writes a title banner as an SVG of glyph outlines, so that the program draws
// it without looking up any font at run time.
//
//   make-banner OUT.svg WIDTH HEIGHT "TEXT" FAMILY italic|upright RRGGBB DX DY
//
// The letters fill WIDTH - DX by HEIGHT - DY units; a light grey copy sits DX
// units right and DY units down behind them as a shadow.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>

static QString pathData(const QPainterPath& path)
{
    QString data;
    QTextStream out(&data);
    out.setRealNumberPrecision(5);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            out << (i ? "Z M" : "M") << e.x << ' ' << e.y << ' ';
        else if (e.isLineTo())
            out << 'L' << e.x << ' ' << e.y << ' ';
        else if (e.type == QPainterPath::CurveToElement) {
            const auto c2 = path.elementAt(i + 1);
            const auto end = path.elementAt(i + 2);
            out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' '
                << end.y << ' ';
            i += 2;
        }
    }
    out << 'Z';
    return data;
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 10)
        return 2;
    const double width = QString(argv[2]).toDouble();
    const double height = QString(argv[3]).toDouble();
    const double dx = QString(argv[8]).toDouble();
    const double dy = QString(argv[9]).toDouble();
    QFont font(QString::fromUtf8(argv[5]), 200);
    font.setItalic(QString(argv[6]) == "italic");

    QPainterPath letters;
    letters.addText(0, 0, font, QString::fromUtf8(argv[4]));
    const QRectF box = letters.boundingRect();
    QTransform fit;
    fit.scale((width - dx) / box.width(), (height - dy) / box.height());
    fit.translate(-box.left(), -box.top());
    letters = fit.map(letters);
    const QString d = pathData(letters);

    QFile file(argv[1]);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QTextStream svg(&file);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" preserveAspectRatio=\"none\">\n"
        << "  <path fill=\"#c0c0c0\" transform=\"translate(" << dx << ' ' << dy << ")\" d=\"" << d
        << "\"/>\n"
        << "  <path fill=\"#" << argv[7] << "\" d=\"" << d << "\"/>\n"
        << "</svg>\n";
    return 0;
}
