// Build tool: the largest image of the program's .ico as a PNG, for the
// desktop entry. Usage: gt_icon_png <in.ico> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gt_icon_png <in.ico> <out.png>\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "ICO");
    QImage best;
    do {
        QImage img = reader.read();
        if (!img.isNull() && (best.isNull() || img.width() > best.width() ||
                              (img.width() == best.width() && img.depth() > best.depth())))
            best = img;
    } while (reader.jumpToNextImage());
    if (best.isNull() || !best.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "gt_icon_png: cannot convert %s\n", argv[1]);
        return 1;
    }
    return 0;
}
