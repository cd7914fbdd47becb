// Decoded images by name. Textures are keyed by the full path FileUtils finds
// for their name, so "a.png" and the path it resolves to are the same entry.
//
// addImageAsync decodes on one loader thread and hands the texture back on the
// main thread, through the director's scheduler, in a later frame. Every
// request gets exactly one call-back, also for a name asked for twice, an image
// already cached (both arrive as the cached texture) or a missing or broken
// file (which arrives as nullptr after one log line). Call-backs arrive in the
// order the requests were made. Pictures are made in the default pixel format
// of Texture2D as it was when they were asked for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Texture2D.h"

namespace eng {

class Scheduler;

class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();
    // Stops and joins the loader (dropping requests not yet answered) and
    // releases every texture.
    static void reset();
    ~TextureCache();

    // The cached texture, decoding it now when needed; nothing plus one log
    // line when the file is missing or not an image, the reason (naming the
    // file) also in `error` when given.
    Texture2D* addImage(const std::string& name, std::string* error = nullptr);
    // addImage for each name, in order, the files read and checked (or
    // decoded) on `threads` threads at once beforehand; answers how many
    // it has. For tools that load everything before they start.
    size_t addImages(const std::vector<std::string>& names, unsigned threads);
    void addImageAsync(const std::string& name, Callback callback);
    // The texture with its size from the file's header and its pixels still
    // to come (pixelsPending): large sheets a screen never draws are known
    // without being held. Their pixels are decoded by decodeDeferredAsync or,
    // at the latest, by ensurePixels when something draws them. The format is
    // the default pixel format as it is now. A cached texture is answered as
    // it is.
    Texture2D* addImageDeferred(const std::string& name, std::string* error = nullptr);
    // Queues every deferred texture's decode on the loader thread, in the
    // order they were added; each fills its texture in a later frame.
    void decodeDeferredAsync();
    // The same for one picture (by name or full path), if it is deferred.
    void decodeDeferredAsync(const std::string& name);
    // Gives a deferred texture its pixels now: decoded here when its decode
    // has not started, else the loader's decode is waited for. True when the
    // texture has its pixels (or never lacked them). Main thread.
    bool ensurePixels(Texture2D* texture);
    size_t deferredCount() const { return m_deferred.size(); }
    // Puts a texture made elsewhere (e.g. generated pixels) under a key.
    void addTexture(Texture2D* texture, const std::string& key);
    // Called on the main thread with each picture decoded into the cache: a
    // window that keeps pictures only as uploads takes it there and then, while
    // less is held than when it is first drawn. Nothing by default.
    void setDecodedHook(Callback hook) { m_decodedHook = std::move(hook); }
    // Called on the main thread with each texture added deferred, while its
    // pixels are still to come: a window that clears its own copy of a
    // picture can make that copy now, while it costs nothing to clear.
    void setDeferredHook(Callback hook) { m_deferredHook = std::move(hook); }

    // Looks up by name or full path; never loads and never logs.
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return m_textures.size(); }
    // Frees the pixels of every cached texture (sizes stay): for headless
    // tools that never draw.
    void dropPixels();
    // From now on pictures are checked as for a decode but only their sizes
    // are kept (see readImageSize): a tool's explicit choice when it never
    // draws. Off by default and after reset, so screenshots get pixels.
    void setSizesOnly(bool sizesOnly) { m_sizesOnly = sizesOnly; }
    bool sizesOnly() const { return m_sizesOnly; }

    // Blocks until the loader has decoded every queued request and posted it
    // to the main thread (the call-backs still wait for the next frame).
    // Tests and tools use it to step frames deterministically.
    void waitForQueuedLoads();

private:
    // A deferred texture's decode, shared by its loader request and the
    // main thread (defined with the loader).
    struct DeferredDecode;

    struct Request {
        uint64_t generation = 0;
        std::string name;
        std::string path;
        // False when the texture was cached already at request time.
        bool needsDecode = true;
        bool sizeOnly = false;
        PixelFormat format = PixelFormat::AUTO;
        Scheduler* scheduler = nullptr;
        Callback callback;
        std::shared_ptr<DeferredDecode> deferred;
    };

    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    void startLoader();
    void stopLoader();
    void loaderLoop();

    std::map<std::string, Texture2D*> m_textures;
    // Paths a queued request will decode (main thread only).
    std::set<std::string> m_decoding;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_loader;
    // Bumped by reset(); arrivals from before it are dropped.
    uint64_t m_generation = 1;
    bool m_sizesOnly = false;
    Callback m_decodedHook;
    Callback m_deferredHook;

    // Deferred textures waiting for their pixels, in the order added; each
    // retained until filled.
    std::vector<std::shared_ptr<DeferredDecode>> m_deferred;

    void addDecoded(Texture2D* texture, const std::string& path);
    // The texture cached for `name` or for the path it resolves to; else
    // nothing, with `path` set to the file (left empty, and `reason` said,
    // when there is none).
    Texture2D* cachedOrFile(const std::string& name, std::string& path, std::string* reason) const;
    void fillDeferred(const std::shared_ptr<DeferredDecode>& decode, bool fromLoader);
    void clearDeferred();
    // Every deferred decode not yet queued, or only that texture's.
    void queueDeferred(const Texture2D* only);
};

}  // namespace eng
