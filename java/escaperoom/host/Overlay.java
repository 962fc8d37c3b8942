package escaperoom.host;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.geom.Rectangle2D;

/**
 * What the window shows over the game: the placeholders of the ads the game asked for, the quit
 * question and a short notice, laid out in view points of the 320 x 480 screen as the desktop
 * program lays out its own, in the game's language. Everything the player can press but the
 * question stays in the 50-point band at the bottom, where the phone's banner goes, so no press
 * outside it is kept from the game; the notice takes no press.
 */
public final class Overlay {
    /** The parts of the overlay a press may land on. */
    public enum Part {
        NONE,
        BANNER,
        POPUP,
        QUIT_YES,
        QUIT_NO,
        // The rest of the screen while the question is asked: it takes every press.
        QUIT_VEIL,
    }

    /** The quit question and its answers, in the game's language. */
    public static final class Question {
        final String text;
        final String yes;
        final String no;

        public Question(String text, String yes, String no) {
            this.text = text;
            this.yes = yes;
            this.no = no;
        }
    }

    static final Rectangle BANNER_BAND = new Rectangle(0, 430, 320, 50);
    static final Rectangle POPUP_BOX = new Rectangle(196, 434, 120, 42);
    static final Rectangle QUIT_YES = new Rectangle(60, 250, 90, 32);
    static final Rectangle QUIT_NO = new Rectangle(170, 250, 90, 32);
    private static final Rectangle QUESTION_BOX = new Rectangle(30, 170, 260, 126);
    private static final Rectangle QUESTION_TEXT = new Rectangle(30, 180, 260, 56);
    // Over the wall area's top, clear of the keys and the panel below it.
    private static final Rectangle NOTICE_BOX = new Rectangle(40, 72, 240, 28);

    private static final Color BANNER_COLOR = new Color(40, 40, 48, 230);
    private static final Color POPUP_COLOR = new Color(120, 40, 40, 240);
    private static final Color VEIL_COLOR = new Color(0, 0, 0, 160);
    private static final Color QUESTION_COLOR = new Color(24, 24, 32);
    private static final Color BUTTON_COLOR = new Color(70, 70, 90);
    private static final Color NOTICE_COLOR = new Color(16, 16, 24, 220);

    private Overlay() {}

    /** Which part lies under a view point; the question, when asked, is on top. */
    public static Part partAt(Ads.Shown ads, Question question, double x, double y) {
        if (question != null) {
            if (contains(QUIT_YES, x, y))
                return Part.QUIT_YES;
            if (contains(QUIT_NO, x, y))
                return Part.QUIT_NO;
            return Part.QUIT_VEIL;
        }
        if (ads.popupType != null && contains(POPUP_BOX, x, y))
            return Part.POPUP;
        if (ads.bannerShown && contains(BANNER_BAND, x, y))
            return Part.BANNER;
        return Part.NONE;
    }

    /**
     * Paints the overlay over `picture` (window pixels, `picture.width / 320` pixels per point), in
     * `language` (0 Japanese, 1 English); `notice` is null when none is shown.
     */
    static void paint(Graphics2D graphics, Picture picture, int language, Ads.Shown ads, Question question, String notice) {
        if (picture.isEmpty())
            return;
        double scale = picture.width / (double) Picture.ART_WIDTH;
        Graphics2D g = (Graphics2D) graphics.create();
        try {
            g.translate(picture.x, picture.y);
            g.scale(scale, scale);
            g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
            String adSpace = HostTexts.of(HostTexts.AD_SPACE, language);
            if (ads.bannerShown) {
                fill(g, BANNER_BAND, BANNER_COLOR);
                text(g, adSpace, BANNER_BAND, 10);
            }
            if (ads.popupType != null) {
                fill(g, POPUP_BOX, POPUP_COLOR);
                text(g, adSpace, new Rectangle(POPUP_BOX.x, POPUP_BOX.y, POPUP_BOX.width, 26), 9);
                text(g, "\u00d7", new Rectangle(POPUP_BOX.x, POPUP_BOX.y + 20, POPUP_BOX.width, 22), 10);
            }
            if (notice != null) {
                fill(g, NOTICE_BOX, NOTICE_COLOR);
                text(g, notice, NOTICE_BOX, 10);
            }
            if (question != null) {
                fill(g, new Rectangle(0, 0, Picture.ART_WIDTH, Picture.ART_HEIGHT), VEIL_COLOR);
                fill(g, QUESTION_BOX, QUESTION_COLOR);
                text(g, question.text, QUESTION_TEXT, 14);
                fill(g, QUIT_YES, BUTTON_COLOR);
                text(g, question.yes, QUIT_YES, 14);
                fill(g, QUIT_NO, BUTTON_COLOR);
                text(g, question.no, QUIT_NO, 14);
            }
        } finally {
            g.dispose();
        }
    }

    // Half open, as the desktop's: a box's right and bottom edges belong to what lies beyond.
    private static boolean contains(Rectangle box, double x, double y) {
        return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
    }

    private static void fill(Graphics2D g, Rectangle box, Color color) {
        g.setColor(color);
        g.fill(box);
    }

    // One line of text centred in a box, `size` points high, shrunk to fit the box's width.
    private static void text(Graphics2D g, String text, Rectangle box, float size) {
        Font font = new Font(Font.DIALOG, Font.BOLD, 1).deriveFont(size);
        FontMetrics metrics = g.getFontMetrics(font);
        Rectangle2D bounds = metrics.getStringBounds(text, g);
        double room = box.width - 8;
        if (bounds.getWidth() > room) {
            font = font.deriveFont((float) (size * room / bounds.getWidth()));
            metrics = g.getFontMetrics(font);
            bounds = metrics.getStringBounds(text, g);
        }
        g.setFont(font);
        g.setColor(Color.WHITE);
        float x = (float) (box.x + (box.width - bounds.getWidth()) / 2);
        float y = (float) (box.y + (box.height - bounds.getHeight()) / 2 + metrics.getAscent());
        g.drawString(text, x, y);
    }
}
