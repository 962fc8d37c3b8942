import com.sun.net.httpserver.HttpsConfigurator;
import com.sun.net.httpserver.HttpsParameters;
import com.sun.net.httpserver.HttpsServer;
import escaperoom.host.Game;
import escaperoom.host.Sound;
import java.io.File;
import java.io.FileInputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyStore;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicInteger;
import javax.net.ssl.KeyManagerFactory;
import javax.net.ssl.SSLContext;

/**
 * The game online against a promotion site served over HTTPS on 127.0.0.1 with a certificate of a
 * private authority, with or without that authority's file given to the game (--ca-file): it plays
 * in real time until the ad settings reached the caches folder, or until a while after the site saw
 * the connection, and says which ("downloaded" or "not downloaded").
 *   PrivateAuthority ASSET_DIR WORK_DIR SITE_DIR SERVER_KEYSTORE CA_FILE|-
 */
public final class PrivateAuthority {
    private static final String SETTINGS = "quandrel/ad_info/ad_mediation_en.plist";
    // Bounds on the real time a run may take, not figures to meet.
    private static final long MOST_NANOSECONDS = 30_000_000_000L;
    private static final long AFTER_CONNECTION_NANOSECONDS = 1_500_000_000L;

    private PrivateAuthority() {}

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File work = new File(arguments[1]);
        Path site = Path.of(arguments[2]);
        String caFile = arguments[4].equals("-") ? null : arguments[4];

        KeyStore keys = KeyStore.getInstance("PKCS12");
        try (FileInputStream in = new FileInputStream(arguments[3])) {
            keys.load(in, "secret".toCharArray());
        }
        KeyManagerFactory keyManagers = KeyManagerFactory.getInstance(KeyManagerFactory.getDefaultAlgorithm());
        keyManagers.init(keys, "secret".toCharArray());
        SSLContext tls = SSLContext.getInstance("TLS");
        tls.init(keyManagers.getKeyManagers(), null, null);
        AtomicInteger connections = new AtomicInteger();
        HttpsServer server = HttpsServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.setHttpsConfigurator(new HttpsConfigurator(tls) {
            @Override
            public void configure(HttpsParameters parameters) {
                connections.incrementAndGet();
                super.configure(parameters);
            }
        });
        server.createContext("/", exchange -> {
            Path file = site.resolve(exchange.getRequestURI().getPath().substring(1)).normalize();
            byte[] body = file.startsWith(site) && Files.isRegularFile(file) ? Files.readAllBytes(file) : null;
            exchange.sendResponseHeaders(body != null ? 200 : 404, body != null ? body.length : -1);
            try (OutputStream out = exchange.getResponseBody()) {
                if (body != null)
                    out.write(body);
            }
        });
        server.start();

        File data = new File(work, "data");
        Checks.installHost(assets, data, true);
        Game game = new Game(new Sound(null), 640, 960);
        Game.Start start = new Game.Start();
        start.resourceRoot = assets;
        start.writablePath = data.getPath();
        start.seed = 1;
        start.promoServer = "https://127.0.0.1:" + server.getAddress().getPort() + "/";
        start.caFile = caFile;
        game.start(start);
        File settings = new File(new File(data, "caches"), new File(SETTINGS).getName());
        long begun = System.nanoTime();
        long connected = 0;
        while (!settings.isFile() && System.nanoTime() - begun < MOST_NANOSECONDS
            && (connected == 0 || System.nanoTime() - connected < AFTER_CONNECTION_NANOSECONDS)) {
            game.step();
            if (connected == 0 && connections.get() > 0)
                connected = System.nanoTime();
            Thread.sleep(16);
        }
        game.leave();
        server.stop(0);
        boolean downloaded = settings.isFile()
            && Arrays.equals(Files.readAllBytes(settings.toPath()), Files.readAllBytes(site.resolve(SETTINGS)));
        System.out.println(downloaded ? "downloaded" : "not downloaded");
    }
}
