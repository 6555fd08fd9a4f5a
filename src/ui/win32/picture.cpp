#include "ui/win32/picture.h"

#include <wincodec.h>

#include <map>
#include <utility>
#include <string>

#include "assets/assets.h"

namespace gt::win32 {

namespace {

template <class T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p) p->Release();
    }
    T** put() { return &p; }
    T* operator->() const { return p; }
};

Picture decode(const unsigned char* data, std::size_t size, int dpi) {
    Picture out;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))))
        return out;
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put()))) return out;
    if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) return out;
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())))
        return out;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return out;
    // Above 96 dpi the picture is scaled once here, as it is decoded.
    IWICBitmapSource* source = frame.p;
    Com<IWICBitmapScaler> scaler;
    UINT w0 = 0, h0 = 0;
    if (dpi != 96 && SUCCEEDED(frame->GetSize(&w0, &h0)) && w0 > 0 && h0 > 0 &&
        SUCCEEDED(factory->CreateBitmapScaler(scaler.put())) &&
        SUCCEEDED(scaler->Initialize(frame.p, static_cast<UINT>(MulDiv(static_cast<int>(w0), dpi, 96)),
                                     static_cast<UINT>(MulDiv(static_cast<int>(h0), dpi, 96)),
                                     WICBitmapInterpolationModeFant)))
        source = scaler.p;
    Com<IWICBitmapSource> bgr;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, source, bgr.put()))) return out;
    UINT w = 0, h = 0;
    if (FAILED(bgr->GetSize(&w, &h)) || w == 0 || h == 0) return out;

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = static_cast<LONG>(w);
    bi.bmiHeader.biHeight = -static_cast<LONG>(h);  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return out;
    const UINT stride = w * 4;
    if (FAILED(bgr->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
        DeleteObject(bmp);
        return out;
    }
    out.bitmap = bmp;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
}

}  // namespace

Picture pictureAsset(std::string_view assetName, int dpi) {
    static std::map<std::pair<std::string, int>, Picture> cache;
    const std::pair<std::string, int> key(assetName, dpi);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Picture p;
    if (auto bytes = assets::find(assetName); !bytes.empty()) p = decode(bytes.data(), bytes.size(), dpi);
    cache.emplace(key, p);
    return p;
}

void drawPicture(HDC dc, const Picture& p, int x, int y) {
    if (!p.bitmap) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, p.bitmap);
    BitBlt(dc, x, y, p.width, p.height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

}  // namespace gt::win32
