// Shared set-up of the background image tests: a latitude/longitude map in
// a fitted view, a canvas and pass to draw on, outside tools, and a small
// HTTP server on 127.0.0.1 that the downloads are tested against.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accessories/background_fetch.h"
#include "attrdata/attribute_data.h"
#include "common/file_util.h"
#include "draw/canvas.h"
#include "draw/map_pass.h"
#include "draw/view_fit.h"
#include "draw/view_transform.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"
#include "tests/support/shell.h"

namespace bg_test {

inline void Ensure_App() { Ensure_Gui_App("background_test"); }

inline std::string Shell(const std::string& cmd) { return Run_Command(cmd); }

inline bool Have_Tool(const std::string& name) { return !Shell("command -v " + name).empty(); }

// A map in latitude/longitude (world geodetic datum) in the given
// projection, whose extent is the rectangle west..east, south..north, shown
// whole on a canvas of w x h pixels.
struct Lat_Lon_View {
    Map_Data map;
    Attribute_Data attr;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    Map_Draw_Record record;
    int w = 0, h = 0;

    Lat_Lon_View(double west, double south, double east, double north, int width, int height,
                 Map_Projection projection = Map_Projection::Mercator, float centre = 0) {
        Ensure_App();
        Clear_MapData(map);
        Coordinate_Info& c = map.Current_Map_Info.Coordinate;
        c.System = System_LatLong;
        c.Datum = Datum_JGD2000;
        c.Projection = projection;
        c.Center.X = centre;
        float x1, y1, x2, y2;
        IdoKedo_to_Zahyo(x1, y1, float(west), float(north), map.Current_Map_Info);
        IdoKedo_to_Zahyo(x2, y2, float(east), float(south), map.Current_Map_Info);
        map.Current_Map_Info.Extent = {x1, y1, x2, y2};
        Set_View(map.Current_Map_Info.Extent, width, height);
        style.Back_Image.Show = -1;
        style.Back_Image.Transparency = 0;
    }
    // Shows the map rectangle r on the canvas.
    void Set_View(const Rect_Data& r, int width, int height) {
        w = width, h = height;
        Screen_View& v = ctx.Map_View;
        v = Screen_View{};
        v.Size_Factor = 1;
        v.Print_Zoom = 1;
        v.View_Rect = r;
        v.Map_Extent = map.Current_Map_Info.Extent;
        Fit_Map_to_Screen(float(w), float(h), v);
        v.Visible_Rect = {ScrX_to_MapX(ctx, 0), ScrY_to_MapY(ctx, 0), ScrX_to_MapX(ctx, float(w)),
                          ScrY_to_MapY(ctx, float(h))};
        v.Device_Rect = {0, 0, w, h};
        ctx.Base_Size = 100;
    }
    // Draws on a white canvas through a pass made for the call.
    QImage Render(const std::function<void(Map_Draw_Pass&)>& draw, std::vector<Draw_Message>* messages = nullptr) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Map_Draw_Pass pass(dc, attr, map, style, record);
        draw(pass);
        if (messages) *messages = pass.All_Messages();
        return img;
    }
};

// A scripted answer of the test server.
struct Http_Answer {
    int Status = 200;
    QByteArray Body;
    QByteArray Content_Type = "application/octet-stream";
    int Cut_At = -1;  // close after this many body bytes (Content-Length still says all)
    int Delay_Ms = 0;
    bool Never = false;  // keep the connection open without a word
    int Trickle_Ms = 0;  // send the body one byte at a time, this often
};

// An HTTP/1.1 server on 127.0.0.1 of the test's own: scripted answers by
// path, else the files of a folder, else 404.  Counts requests and the
// most answered at the same time.
class Loopback_Server {
public:
    Loopback_Server() {
        Ensure_App();
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) Serve(s);
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }
    void Answer(const std::string& path, const Http_Answer& a) { scripted_[path] = a; }
    void Serve_Folder(const std::string& folder) { folder_ = folder; }
    std::map<std::string, int> Requests;
    int Open = 0, Most_Open = 0;
    int Delay_All_Ms = 0;

private:
    void Serve(QTcpSocket* s) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || buffer->isEmpty()) return;
            const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const std::string path = line.size() > 1 ? QByteArray::fromPercentEncoding(line[1]).toStdString() : "/";
            ++Requests[path];
            Most_Open = std::max(Most_Open, ++Open);
            Http_Answer a = Lookup(path);
            if (a.Never) return;
            QTimer::singleShot(std::max(a.Delay_Ms, Delay_All_Ms), s, [this, s, a] { Reply(s, a); });
        });
    }
    Http_Answer Lookup(const std::string& path) const {
        if (auto it = scripted_.find(path); it != scripted_.end()) return it->second;
        Http_Answer a;
        File_Bytes bytes;
        if (!folder_.empty() && path.find("..") == std::string::npos && Read_File_Bytes(folder_ + path, bytes)) {
            a.Body = QByteArray(bytes.Data.get(), qsizetype(bytes.Size));
            return a;
        }
        a.Status = 404;
        a.Content_Type = "text/html";
        a.Body = "<html><body>Not Found</body></html>";
        return a;
    }
    void Reply(QTcpSocket* s, const Http_Answer& a) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.Status) + (a.Status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: " + a.Content_Type +
                          "\r\nContent-Length: " + QByteArray::number(a.Body.size()) + "\r\nConnection: close\r\n\r\n";
        const QByteArray body = a.Cut_At >= 0 ? a.Body.left(a.Cut_At) : a.Body;
        if (a.Trickle_Ms > 0) {
            s->write(head);
            auto* timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, s, [this, s, timer, body, sent] {
                if (*sent < body.size()) {
                    s->write(body.mid((*sent)++, 1));
                    return;
                }
                timer->stop();
                --Open;
                s->disconnectFromHost();
            });
            timer->start(a.Trickle_Ms);
            return;
        }
        s->write(head + body);
        --Open;
        s->disconnectFromHost();
    }
    QTcpServer server_;
    std::map<std::string, Http_Answer> scripted_;
    std::string folder_;
};

// Runs the event loop until the prefetch reports Finished; the time limit
// only ends a test that hangs (a loaded machine may be slow to finish).
struct Finish_Count {
    int Fetched = -1, Failed = -1, Signals = 0;
};
inline Finish_Count Wait_For(Background_Prefetch& p, int timeout_ms = 120000) {
    Finish_Count f;
    QEventLoop loop;
    auto c = QObject::connect(&p, &Background_Prefetch::Finished, &loop, [&](int fetched, int failed) {
        f.Fetched = fetched, f.Failed = failed, ++f.Signals;
        loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return f;
}

// Lets queued events run for a while (signals that must not come).
inline void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline QByteArray Png_Bytes(const QImage& img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

inline QImage Solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

inline std::string Temp_Path(const QTemporaryDir& d, const std::string& name) {
    return d.path().toStdString() + "/" + name;
}

}  // namespace bg_test
