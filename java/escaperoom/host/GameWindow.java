package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.Color;
import java.awt.Desktop;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsDevice;
import java.awt.GraphicsEnvironment;
import java.awt.Insets;
import java.awt.Rectangle;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import java.awt.event.ActionEvent;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.FocusAdapter;
import java.awt.event.FocusEvent;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import javax.imageio.ImageIO;
import javax.swing.AbstractAction;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.JTextArea;
import javax.swing.KeyStroke;
import javax.swing.RepaintManager;
import javax.swing.SwingUtilities;
import javax.swing.Timer;
import javax.swing.WindowConstants;

/**
 * The game in a resizable window: the picture by the engine's picture rule ({@link Picture}), sharp
 * pixels or (F10, --whole-pixels, remembered in the data folder) whole pixels only, the mouse as a
 * finger, Escape as the back key, F11 fullscreen, minimising as the background, and the host's own
 * picture over the game ({@link Overlay}): the ad placeholders, the quit question and the notice
 * of a shared text. The game runs on its own drawing thread ({@link WindowLoop}); the window posts
 * input to it and paints the picture written last.
 */
final class GameWindow implements HostServices.Window {
    // The data folder's file that remembers whether the player chose whole pixels only.
    static final String SCALING_FILE = "window-scaling";
    private static final String WHOLE_PIXELS = "whole-pixels";
    private static final String SHARP = "sharp";
    // How long the notice of a shared text stays.
    private static final int NOTICE_MILLISECONDS = 2000;
    // Room for the window's frame and title bar when the window system does not say.
    private static final Insets GUESSED_DECORATION = new Insets(32, 8, 8, 8);

    private final Game game;
    private final HostServices host;
    private final File dataFolder;
    private final WindowPicture picture = new WindowPicture();
    private final WindowLoop loop;
    // The picture's place in the panel; written on the window's thread, read on both.
    private volatile Picture fit = Picture.fit(0, 0, false);
    // The game's language as the drawing thread last saw it, for the host's own texts.
    private volatile int language;
    private boolean wholePixels;
    private JFrame frame;
    private JPanel panel;
    private Pointer pointer;
    // The quit question while it waits for an answer, and the notice shown: set on the window's
    // thread, painted on both.
    private volatile Overlay.Question question;
    private volatile String notice;
    private Timer noticeTimer;
    // What stopped the drawing thread, if anything did.
    private volatile RuntimeException failure;

    private GameWindow(Game game, HostServices host, Launcher.Options options, File dataFolder, Recorder recorder) {
        this.game = game;
        this.host = host;
        this.dataFolder = dataFolder;
        this.loop = new WindowLoop(game, this::present, recorder, options.frames);
        this.language = host.deviceLanguage();
    }

    /**
     * Plays the game in a window until it ends or the window is closed; the game, with its last
     * frame. A start the game refuses is said in a message box, then thrown.
     */
    static Game run(Launcher.Options options, HostServices host, Sound sound, Game.Start start, File dataFolder,
        Recorder recorder) {
        // The desktop program's surface: the game takes the large pictures, whatever the window's size.
        Game game = new Game(sound, Launcher.SURFACE_WIDTH, Launcher.SURFACE_HEIGHT);
        try {
            game.init(start);
        } catch (Game.StartFailure refused) {
            showStartFailure(refused.getMessage(), savedLanguage(options.assets, dataFolder, host.deviceLanguage()));
            throw refused;
        }
        GameWindow window = new GameWindow(game, host, options, dataFolder, recorder);
        window.wholePixels = options.wholePixels || rememberedWholePixels(dataFolder);
        if (options.wholePixels)
            window.rememberScaling();
        try {
            SwingUtilities.invokeAndWait(() -> window.open(options.assets));
        } catch (Exception problem) {
            // The game never had its surface: there is nothing to leave, and the program ends.
            throw new IllegalStateException("cannot open a window: " + problem.getMessage(), problem);
        }
        host.setWindow(window);
        host.ads().onChange(window::repaintAll);
        Thread drawing = new Thread(() -> window.draw(options.screenshot != null), "escape-drawing");
        drawing.start();
        try {
            drawing.join();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
        host.ads().onChange(() -> {});
        host.setWindow(null);
        sound.close();
        SwingUtilities.invokeLater(() -> window.frame.dispose());
        if (window.loop.recordingProblem() != null)
            System.err.println("escape-room-java: the recording stopped: " + window.loop.recordingProblem());
        if (window.failure != null)
            throw window.failure;
        return game;
    }

    // The drawing thread: the game on its surface, then the loop until the end; the last frame is
    // kept for a screenshot.
    private void draw(boolean keepLastFrame) {
        try {
            game.attach();
            loop.run();
            if (keepLastFrame)
                game.frame();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException problem) {
            failure = problem;
            game.leave();
        }
    }

    // The drawing thread: the last frame written for the picture as it is now, and put on the
    // screen at once where it changed, without a trip through the window's thread.
    private void present() {
        language = host.gameLanguage();
        Picture target = fit;
        Rectangle part = picture.present(target);
        if (part == null)
            return;
        Graphics graphics = panel.getGraphics();
        if (graphics == null)
            return;
        try {
            picture.paint((Graphics2D) graphics, target, part, this::paintOverlay);
        } finally {
            graphics.dispose();
        }
    }

    private void paintOverlay(Graphics2D graphics) {
        Overlay.paint(graphics, fit, language, host.ads().shown(), question, notice);
    }

    private void open(String assets) {
        frame = new JFrame("Escape Room");
        try {
            BufferedImage icon = ImageIO.read(new File(assets, "icon.png"));
            if (icon != null)
                frame.setIconImage(icon);
        } catch (IOException problem) {
            // A window without its icon plays all the same.
        }
        panel = new JPanel() {
            private static final long serialVersionUID = 1L;

            @Override
            protected void paintComponent(Graphics graphics) {
                Picture shown = fit;
                // Black round the picture only: the picture itself is painted over what it was.
                graphics.setColor(Color.BLACK);
                if (shown.isEmpty()) {
                    graphics.fillRect(0, 0, getWidth(), getHeight());
                } else {
                    graphics.fillRect(0, 0, getWidth(), shown.y);
                    graphics.fillRect(0, shown.y + shown.height, getWidth(), getHeight() - shown.y - shown.height);
                    graphics.fillRect(0, shown.y, shown.x, shown.height);
                    graphics.fillRect(shown.x + shown.width, shown.y, getWidth() - shown.x - shown.width, shown.height);
                }
                picture.paint((Graphics2D) graphics, shown, null, GameWindow.this::paintOverlay);
            }
        };
        panel.setBackground(Color.BLACK);
        // The drawing thread paints straight on the screen; a back buffer the window's thread
        // filled earlier must not be copied over it.
        RepaintManager.currentManager(panel).setDoubleBufferingEnabled(false);
        panel.setFocusable(true);
        pointer = new Pointer(() -> fit, this::takesPress, loop::post);
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                if (SwingUtilities.isLeftMouseButton(event))
                    pointer.press(event.getX(), event.getY());
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                pointer.drag(event.getX(), event.getY());
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (SwingUtilities.isLeftMouseButton(event))
                    pointer.release(event.getX(), event.getY());
            }
        };
        panel.addMouseListener(mouse);
        panel.addMouseMotionListener(mouse);
        panel.addFocusListener(new FocusAdapter() {
            @Override
            public void focusLost(FocusEvent event) {
                pointer.cancel();
            }
        });
        panel.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent event) {
                refit();
            }
        });
        // Bound for the whole window, so the keys work whichever part of it has the focus.
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0, true), "back", () -> {
            if (question != null)
                answerQuit(false);
            else
                loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.BACK));
        });
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_ENTER, 0, true), "confirm", () -> {
            if (question != null)
                answerQuit(true);
        });
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_F11, 0), "fullscreen", this::toggleFullscreen);
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_F10, 0), "whole pixels", this::toggleWholePixels);
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowIconified(WindowEvent event) {
                loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.BACKGROUND));
            }

            @Override
            public void windowDeiconified(WindowEvent event) {
                loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.FOREGROUND));
            }

            @Override
            public void windowClosing(WindowEvent event) {
                loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.LEAVE));
            }
        });
        frame.setResizable(true);
        frame.add(panel);
        // As large as the screen allows with the title bar in view: the picture rule for the space
        // the decorations leave, which the window system tells once the window has its peer. (A
        // minimum size set before the only pack would shrink the window to it on some window managers.)
        frame.addNotify();
        Rectangle usable = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        Insets decoration = frame.getInsets();
        if (decoration.top == 0 && decoration.bottom == 0)
            decoration = GUESSED_DECORATION;
        Picture first = Picture.fit(usable.width - decoration.left - decoration.right,
            usable.height - decoration.top - decoration.bottom, wholePixels);
        panel.setPreferredSize(new Dimension(first.width, first.height));
        frame.pack();
        frame.setMinimumSize(new Dimension(Picture.ART_WIDTH / 2, Picture.ART_HEIGHT / 2));
        frame.setLocationRelativeTo(null);
        frame.setVisible(true);
        panel.requestFocusInWindow();
    }

    private void bindKey(KeyStroke stroke, String name, Runnable action) {
        panel.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(stroke, name);
        panel.getActionMap().put(name, new AbstractAction() {
            private static final long serialVersionUID = 1L;

            @Override
            public void actionPerformed(ActionEvent event) {
                action.run();
            }
        });
    }

    // The picture for the panel's size now, written again by the drawing thread.
    private void refit() {
        fit = Picture.fit(panel.getWidth(), panel.getHeight(), wholePixels);
        loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.REFIT));
        panel.repaint();
    }

    private void repaintAll() {
        SwingUtilities.invokeLater(() -> panel.repaint());
    }

    // The desktop's own mode: no mode switch, the picture by the same rule as in a window.
    private void toggleFullscreen() {
        GraphicsDevice device = frame.getGraphicsConfiguration().getDevice();
        device.setFullScreenWindow(device.getFullScreenWindow() == frame ? null : frame);
        panel.requestFocusInWindow();
    }

    private void toggleWholePixels() {
        wholePixels = !wholePixels;
        rememberScaling();
        refit();
    }

    private void rememberScaling() {
        File file = new File(dataFolder, SCALING_FILE);
        try {
            Files.write(file.toPath(), ((wholePixels ? WHOLE_PIXELS : SHARP) + "\n").getBytes(StandardCharsets.UTF_8));
        } catch (IOException problem) {
            System.err.println("escape-room-java: cannot remember the scaling in " + file + ": " + problem.getMessage());
        }
    }

    /** Whether the data folder remembers whole pixels only; sharp pixels when it says nothing readable. */
    static boolean rememberedWholePixels(File dataFolder) {
        try {
            return new String(Files.readAllBytes(new File(dataFolder, SCALING_FILE).toPath()), StandardCharsets.UTF_8)
                .strip().equals(WHOLE_PIXELS);
        } catch (IOException problem) {
            return false;
        }
    }

    // A press on the host's own picture: it acts there, and the game sees nothing of it.
    private boolean takesPress(double viewX, double viewY) {
        switch (Overlay.partAt(host.ads().shown(), question, viewX, viewY)) {
        case NONE:
            return false;
        case POPUP:
            host.ads().dismissPopup();
            break;
        case QUIT_YES:
            answerQuit(true);
            break;
        case QUIT_NO:
            answerQuit(false);
            break;
        case BANNER:
        case QUIT_VEIL:
            break;
        }
        return true;
    }

    private void answerQuit(boolean quit) {
        question = null;
        panel.repaint();
        if (quit)
            loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.QUIT));
    }

    @Override
    public void askToQuit(String text, String yes, String no) {
        SwingUtilities.invokeLater(() -> {
            question = new Overlay.Question(text, yes, no);
            panel.repaint();
        });
    }

    @Override
    public void copyToClipboard(String text, String copied) {
        SwingUtilities.invokeLater(() -> {
            Toolkit.getDefaultToolkit().getSystemClipboard().setContents(new StringSelection(text), null);
            notice = copied;
            if (noticeTimer != null)
                noticeTimer.stop();
            noticeTimer = new Timer(NOTICE_MILLISECONDS, event -> {
                notice = null;
                panel.repaint();
            });
            noticeTimer.setRepeats(false);
            noticeTimer.start();
            panel.repaint();
        });
    }

    @Override
    public void openInBrowser(URI address) {
        // Off the drawing thread: a browser can take a while to start.
        new Thread(() -> {
            try {
                if (Desktop.isDesktopSupported() && Desktop.getDesktop().isSupported(Desktop.Action.BROWSE)) {
                    Desktop.getDesktop().browse(address);
                    return;
                }
            } catch (Exception problem) {
                // Falls through to printing the address.
            }
            System.err.println("escape-room-java: open this page in a browser: " + address);
        }, "escape-browser").start();
    }

    // The language of the progress saved in the data folder, the game's own, when it can be read;
    // else `otherwise` (the device's).
    private static int savedLanguage(String assets, File dataFolder, int otherwise) {
        String report = HostLoop.nativeSavedProgress(assets, dataFolder.getPath());
        if (report == null || !report.startsWith("{") || !report.contains("\"saved\": true"))
            return otherwise;
        int at = report.indexOf("\"language\": ");
        if (at < 0)
            return otherwise;
        char digit = report.charAt(at + "\"language\": ".length());
        return digit == '0' ? 0 : 1;
    }

    // Says why the game did not start in a message box, in `language`, before the program ends.
    private static void showStartFailure(String reason, int language) {
        if (GraphicsEnvironment.isHeadless())
            return;
        try {
            SwingUtilities.invokeAndWait(() -> {
                JTextArea text = new JTextArea(reason, 0, 60);
                text.setLineWrap(true);
                text.setWrapStyleWord(true);
                text.setEditable(false);
                text.setOpaque(false);
                JOptionPane.showMessageDialog(null, text, HostTexts.of(HostTexts.CANNOT_START, language),
                    JOptionPane.ERROR_MESSAGE);
            });
        } catch (Exception problem) {
            // The message is on the terminal all the same.
        }
    }
}
